#include "update/UpdateVerifier.h"

#include <sodium.h>

namespace update {

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QByteArray UpdateVerifier::builtInPublicKey()
{
    // The publisher's Ed25519 public key (32 bytes, hex). The matching secret key never
    // enters this repository: it stays with whoever signs releases. Until the publisher's
    // key is written here the value is all zeros, which hasKey() rejects, so no update
    // installs rather than one signed by a key nobody controls.
    static const QByteArray key = QByteArray::fromHex(
        "0000000000000000000000000000000000000000000000000000000000000000");
    return key;
}

UpdateVerifier::UpdateVerifier(QByteArray publicKey)
    : m_publicKey(std::move(publicKey))
{
}

bool UpdateVerifier::hasKey() const
{
    return m_publicKey.size() == crypto_sign_PUBLICKEYBYTES
        && m_publicKey != QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
}

bool UpdateVerifier::verify(const QByteArray &message, const QByteArray &signature) const
{
    if (!hasKey() || !sodiumReady() || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char *>(m_publicKey.constData()))
        == 0;
}

} // namespace update
