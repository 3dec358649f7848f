#pragma once

#include <QByteArray>

namespace update {

// Checks downloaded bytes (the update's manifest) against their detached Ed25519 signature.
class UpdateVerifier
{
public:
    // The publisher's public key that this program carries.
    static QByteArray builtInPublicKey();

    explicit UpdateVerifier(QByteArray publicKey = builtInPublicKey());

    // False when no usable public key was given: then nothing can verify.
    bool hasKey() const;
    // True only when signature (64 raw bytes) signs exactly message.
    bool verify(const QByteArray &message, const QByteArray &signature) const;

private:
    QByteArray m_publicKey;
};

} // namespace update
