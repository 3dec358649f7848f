/*
 * Turns passwords into libsodium Argon2 hash strings and checks a typed password against a stored
 * value, which may be such a hash or plain text. Both hashing and checking call ensureSodium
 * first, so the library is initialised before it is used.
 */
#include "shell/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace shell {
namespace {

void ensureSodium()
{
    // The static local runs sodium_init only once per process. A failed init is remembered, so
    // every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString PasswordHasher::hash(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The hash string is ASCII text that holds the algorithm, parameters, salt and hash, so the
    // Latin-1 round trip in verify keeps it intact.
    return QString::fromLatin1(out);
}

bool PasswordHasher::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool PasswordHasher::verify(const QString &stored, const QString &typed)
{
    // An empty stored value never matches, not even an empty typed password.
    if (stored.isEmpty())
        return false;
    if (!isHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

} // namespace shell
