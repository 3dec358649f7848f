#pragma once

#include "network/ExchangeFields.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

namespace data { class Executor; }

namespace network {

// The two documents between a collection post and the central laboratory: the post's
// requisitions (root "registro") and the central's result lines (root "envio").
namespace PostDocuments {

const QList<ExchangeField> &requisitionFields(); // a "paciente"
const QList<ExchangeField> &examFields();        // an "exames" of it
const QList<ExchangeField> &resultFields();      // a "resultado"

struct Requisition
{
    ExchangeRecord paciente;
    QList<ExchangeRecord> exames;
};

// Writes the requisitions given by code (each read from db when its turn comes) with
// their exams; "posto" is the first one's LAB.
void writeRequisitions(data::Executor &db, const QStringList &codes, const QDateTime &now, QIODevice &out);
// Writes every result line of the requisitions given by code.
void writeResults(data::Executor &db, const QStringList &codes, const QDateTime &now, QIODevice &out);

// The whole document read and checked (root, every record with its code); throws
// common::TextError saying what is wrong with a file that is cut short or malformed.
QList<Requisition> readRequisitions(const QString &path);
QList<ExchangeRecord> readResults(const QString &path);

} // namespace PostDocuments

} // namespace network
