#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace exchange {

// The four outside laboratories that run the exams this laboratory sends away.
enum class SupportLab { Alvaro, Db, Pardini, Camilo };

QList<SupportLab> allSupportLabs();

// The suffix of the laboratory's columns: PACIENTE.LAB{suffix}/ENV{suffix}, RESULTDIA.{suffix},
// RESULT.{suffix}. A fixed word per laboratory, never anything read from outside.
QString columnSuffix(SupportLab lab);
// The laboratory's folder under the installation's root ("alvaro", "db", "pardini", "scamilo").
QString folderName(SupportLab lab);
// How the laboratory is named in messages.
QString displayName(SupportLab lab);

// The order file's name without ".xml": the network code followed by the moment of the
// export, year first for Álvaro and day first for the others.
QString fileStem(SupportLab lab, const QString &codnet, const QDateTime &now);

// The questions asked before an export and an import.
QString exportQuestion(SupportLab lab);
QString importQuestion(SupportLab lab);

} // namespace exchange
