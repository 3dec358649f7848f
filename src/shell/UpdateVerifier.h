#pragma once

#include <QByteArray>

class QFile;

namespace shell {

// Checks a downloaded program file against its detached Ed25519 signature.
class UpdateVerifier
{
public:
    // The publisher's public key that this program carries.
    static QByteArray builtInPublicKey();

    explicit UpdateVerifier(QByteArray publicKey = builtInPublicKey());

    // False when no usable public key was given: then nothing can verify.
    bool hasKey() const;
    // True only when signature (64 raw bytes) signs the whole content of file, which is open.
    bool verify(QFile &file, const QByteArray &signature) const;

private:
    QByteArray m_publicKey;
};

} // namespace shell
