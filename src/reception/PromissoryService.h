#pragma once

#include "reports/PrintJob.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace session { class Session; }

namespace reception {

// Promissory notes for a balance the patient still owes: the note written with its
// value and dates in words, stored in PROMISSORIA and printed with frpromo.fr3.
class PromissoryService
{
public:
    explicit PromissoryService(session::Session &session) : m_session(session) {}

    // What the box "Nota Promissória" takes from the user.
    struct Typed
    {
        QDate vencimento;
        double valor = 0;
        QString cpf;
        QString cidadeUf;
        QString endereco;
    };

    // The number the next note gets: one more than the highest stored.
    int nextNumber();
    // The note's row as it is stored, words and dates written out; nothing is written.
    QVariantMap compose(const QString &codigoInt, const Typed &typed, int number, const QDate &today);
    // Stores the note under a number drawn in the same transaction; returns the number.
    int save(const QString &codigoInt, const Typed &typed);
    // One stored note; an empty map when there is none.
    QVariantMap read(int number);

    // "Select * from promissoria order by nome", ordered by a clicked column instead.
    data::Rows list(const QString &orderColumn = {}, bool descending = false);

    // frpromo.fr3 over one note (stored or only composed).
    reports::PrintJob job(const QVariantMap &note) const;

    // "d  de  mmmm  de yyyy": the due date as the notes have always been written.
    static QString dueDateInWords(const QDate &date);
    // "d de mmmm de yyyy".
    static QString dateInWords(const QDate &date);

private:
    session::Session &m_session;
};

} // namespace reception
