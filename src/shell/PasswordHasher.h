#pragma once

#include <QString>

namespace shell {

// Passwords are kept as salted Argon2id hashes (libsodium's crypto_pwhash_str),
// never in the clear. A value that is not a hash is a password kept by an older
// installation: it is compared as it is and replaced by a hash at the next login.
class PasswordHasher
{
public:
    static QString hash(const QString &password);
    static bool verify(const QString &stored, const QString &typed);
    static bool isHash(const QString &stored);
};

} // namespace shell
