/*
 * Gives each of the four support laboratories its fixed words: the column suffix, the folder, the
 * display name and the two Portuguese questions. It also builds the stem of the order file's name.
 * Each switch returns an empty string only for a value outside the four enumerators.
 */
#include "exchange/SupportLab.h"

namespace exchange {

QList<SupportLab> allSupportLabs()
{
    // The list follows the enum's order, so the laboratories are listed as Álvaro, DB, Pardini,
    // São Camilo.
    return {SupportLab::Alvaro, SupportLab::Db, SupportLab::Pardini, SupportLab::Camilo};
}

QString columnSuffix(SupportLab lab)
{
    switch (lab) {
    case SupportLab::Alvaro: return QStringLiteral("ALVARO");
    case SupportLab::Db: return QStringLiteral("DB");
    case SupportLab::Pardini: return QStringLiteral("PARDINI");
    case SupportLab::Camilo: return QStringLiteral("CAMILO");
    }
    return {};
}

QString folderName(SupportLab lab)
{
    switch (lab) {
    case SupportLab::Alvaro: return QStringLiteral("alvaro");
    case SupportLab::Db: return QStringLiteral("db");
    case SupportLab::Pardini: return QStringLiteral("pardini");
    // São Camilo's folder is "scamilo", which does not follow its column suffix "CAMILO".
    case SupportLab::Camilo: return QStringLiteral("scamilo");
    }
    return {};
}

QString displayName(SupportLab lab)
{
    switch (lab) {
    case SupportLab::Alvaro: return QStringLiteral("Álvaro");
    case SupportLab::Db: return QStringLiteral("DB");
    case SupportLab::Pardini: return QStringLiteral("Hermes Pardini");
    case SupportLab::Camilo: return QStringLiteral("São Camilo");
    }
    return {};
}

QString fileStem(SupportLab lab, const QString &codnet, const QDateTime &now)
{
    // Only the date part differs between laboratories, yyyyMMdd for Álvaro and ddMMyyyy for the
    // rest. For a four-digit year, code "123" always gets 14 digits appended, for example "123"
    // plus 8 date digits plus 6 time digits.
    const QString date = now.date().toString(lab == SupportLab::Alvaro ? QStringLiteral("yyyyMMdd") : QStringLiteral("ddMMyyyy"));
    return codnet + date + now.time().toString(QStringLiteral("hhmmss"));
}

QString exportQuestion(SupportLab lab)
{
    switch (lab) {
    case SupportLab::Alvaro: return QStringLiteral("Deseja preparar o arquivo XML para o Laboratório de Apoio Alvaro?");
    case SupportLab::Db: return QStringLiteral("Deseja preparar o arquivo XML para o Laboratório de Apoio DB?");
    case SupportLab::Pardini: return QStringLiteral("Deseja preparar o arquivo XML para o Laboratório de Apoio Pardini ?");
    case SupportLab::Camilo: return QStringLiteral("Deseja preparar o arquivo XML para o Grupo São Camilo ?");
    }
    return {};
}

QString importQuestion(SupportLab lab)
{
    switch (lab) {
    case SupportLab::Alvaro: return QStringLiteral("Deseja receber os resultados do Laboratório Apoio Alvaro?");
    case SupportLab::Db: return QStringLiteral("Deseja receber os resultados do Diagnostico Brasil ?");
    case SupportLab::Pardini: return QStringLiteral("Deseja receber os resultados do Pardini ?");
    case SupportLab::Camilo: return QStringLiteral("Deseja receber os resultados do Grupo São Camilo?");
    }
    return {};
}

} // namespace exchange
