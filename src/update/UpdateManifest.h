#pragma once

#include "common/UserError.h"

#include <QByteArray>
#include <QString>
#include <QVersionNumber>

class QIODevice;

namespace update {

// A manifest's text that does not say what a manifest must; text() names the fault.
class ManifestError : public common::TextError
{
public:
    using common::TextError::TextError;
};

// The signed description of one published program file: which platform it is for, its
// version, its SHA-256 and its size. Written by the publisher's tool, read by the update.
struct UpdateManifest
{
    static constexpr qint64 maxProgramBytes = qint64(1) << 30;
    static constexpr qint64 maxManifestBytes = 4096;

    QString platform;       // the program file's name on the server, e.g. "kestrova-linux-x86_64"
    QVersionNumber version; // x.y.z
    QByteArray sha256;      // 32 raw bytes
    qint64 size = 0;        // bytes of the program file

    // Reads the key=value lines "plataforma", "versao", "sha256", "tamanho" (UTF-8); throws ManifestError.
    static UpdateManifest parse(const QByteArray &text);
    // The text parse() reads back.
    QByteArray toText() const;

    // A version written as digits and dots ("17.0.3"); a null number for anything else.
    static QVersionNumber parseVersion(const QString &text);
    // A name that is safe as a file name on every system: letters, digits, '.', '-', '_', not starting with '.'.
    static bool isPlatformName(const QString &name);
    // SHA-256 of everything device yields from its current position; empty when a read fails.
    static QByteArray sha256Of(QIODevice &device);
};

} // namespace update
