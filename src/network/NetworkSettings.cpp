/*
 * Reads the network settings from the INI file's "rede" group into a NetworkSettings value, one
 * key per field. Text values are trimmed, ports fall back to their default when missing or outside
 * 1 to 65535, and a missing gateway key takes the built-in base address.
 */
#include "network/NetworkSettings.h"

#include <QSettings>

namespace network {

namespace {

QString text(const QSettings &ini, const char *name, const QString &fallback = {})
{
    return ini.value(QStringLiteral("rede/") + QLatin1String(name), fallback).toString().trimmed();
}

int number(const QSettings &ini, const char *name, int fallback)
{
    bool ok = false;
    const int value = text(ini, name).toInt(&ok);
    // Only 1 to 65535 is taken: "0", "70000" or "21a" all give the fallback.
    return ok && value > 0 && value < 65536 ? value : fallback;
}

} // namespace

NetworkSettings NetworkSettings::read(const QString &iniPath)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    NetworkSettings s;
    s.cloudFtp.host = text(ini, "nuvem_ftp_servidor");
    s.cloudFtp.port = number(ini, "nuvem_ftp_porta", 21);
    s.cloudFtp.user = text(ini, "nuvem_ftp_usuario");
    // The password is read untrimmed, so spaces at either end stay part of it.
    s.cloudFtp.password = ini.value(QStringLiteral("rede/nuvem_ftp_senha")).toString();
    s.cloudWeb = QUrl(text(ini, "nuvem_endereco_web"));
    s.mail.host = text(ini, "email_servidor");
    s.mail.port = number(ini, "email_porta", 587);
    s.mail.address = text(ini, "email_remetente");
    s.mail.password = ini.value(QStringLiteral("rede/email_senha")).toString();
    s.gateway = QUrl(text(ini, "zapi_endereco", QStringLiteral("https://api.z-api.io")));
    s.caFile = text(ini, "arquivo_ca");
    return s;
}

} // namespace network
