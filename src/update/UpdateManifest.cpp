/*
 * Reads and writes the small key=value text that describes a published program file, and hashes a
 * device with libsodium's SHA-256. parse() caps the size first. readLines() then turns the UTF-8
 * text into a map that must hold each of the four keys exactly once. Each value is then checked:
 * the platform against a file-name pattern, the version as digits and dots, the hash as 64 hex
 * digits and the size as a positive count up to maxProgramBytes.
 */
#include "update/UpdateManifest.h"

#include <QIODevice>
#include <QMap>
#include <QRegularExpression>

#include <sodium.h>

namespace update {

namespace {

const QString platformKey = QStringLiteral("plataforma");
const QString versionKey = QStringLiteral("versao");
const QString hashKey = QStringLiteral("sha256");
const QString sizeKey = QStringLiteral("tamanho");

QMap<QString, QString> readLines(const QByteArray &text)
{
    const QString decoded = QString::fromUtf8(text);
    // Decoding and encoding again must give back the same bytes, so invalid UTF-8, which decoding
    // would replace, is refused instead of being read as different text.
    if (decoded.toUtf8() != text)
        throw ManifestError(QStringLiteral("o texto não está em UTF-8"));
    QMap<QString, QString> values;
    const QStringList lines = decoded.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // CRLF line ends are accepted; only the '\r' is cut here, and the spaces around keys and
        // values are trimmed below.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals <= 0 rejects both a line with no '=' (-1) and one starting with '=' (0); only the
        // first '=' splits the line, so a value may contain more of them.
        if (equals <= 0)
            throw ManifestError(QStringLiteral("linha sem \"chave=valor\": %1").arg(line.left(80)));
        const QString key = line.left(equals).trimmed();
        // A key given twice could be read one way here and another way elsewhere.
        if (values.contains(key))
            throw ManifestError(QStringLiteral("\"%1\" aparece mais de uma vez").arg(key));
        // Keys other than the four stay in the map, and parse() ignores them.
        values.insert(key, line.mid(equals + 1).trimmed());
    }
    for (const QString &key : {platformKey, versionKey, hashKey, sizeKey}) {
        if (!values.contains(key))
            throw ManifestError(QStringLiteral("falta \"%1\"").arg(key));
    }
    return values;
}

} // namespace

QVersionNumber UpdateManifest::parseVersion(const QString &text)
{
    // One to four parts of one to nine digits each, so every part fits in an int; "17.0.3" passes,
    // while "1.0-beta", " 1.0", "1..2" and "+1" give a null version.
    static const QRegularExpression digitsAndDots(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    if (!digitsAndDots.match(text).hasMatch())
        return {};
    return QVersionNumber::fromString(text);
}

bool UpdateManifest::isPlatformName(const QString &name)
{
    // One to 100 characters; the first may not be '.', so "." and ".." are refused, and slashes
    // are never allowed, so the name cannot leave its folder.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$"));
    return safe.match(name).hasMatch();
}

UpdateManifest UpdateManifest::parse(const QByteArray &text)
{
    // The 4096-byte cap is applied before any decoding or splitting.
    if (text.size() > maxManifestBytes)
        throw ManifestError(QStringLiteral("o texto é grande demais"));
    const QMap<QString, QString> values = readLines(text);
    UpdateManifest manifest;
    manifest.platform = values.value(platformKey);
    if (!isPlatformName(manifest.platform))
        throw ManifestError(QStringLiteral("plataforma inválida"));
    manifest.version = parseVersion(values.value(versionKey));
    if (manifest.version.isNull())
        throw ManifestError(QStringLiteral("versão inválida"));
    const QString hash = values.value(hashKey);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hex.match(hash).hasMatch())
        throw ManifestError(QStringLiteral("sha256 inválido"));
    // 64 hex digits become the 32 raw bytes that are compared with the result of sha256Of.
    manifest.sha256 = QByteArray::fromHex(hash.toLatin1());
    bool number = false;
    // The decimal value must parse in full: "1048576" gives 1048576, while "" or "1,5" leave
    // number false; accepted sizes run from 1 byte to 1 GiB (1 << 30).
    manifest.size = values.value(sizeKey).toLongLong(&number);
    if (!number || manifest.size <= 0 || manifest.size > maxProgramBytes)
        throw ManifestError(QStringLiteral("tamanho inválido"));
    return manifest;
}

QByteArray UpdateManifest::toText() const
{
    const QString text = QStringLiteral("%1=%2\n%3=%4\n%5=%6\n%7=%8\n")
                             .arg(platformKey, platform, versionKey, version.toString(), hashKey,
                                  QString::fromLatin1(sha256.toHex()), sizeKey, QString::number(size));
    return text.toUtf8();
}

QByteArray UpdateManifest::sha256Of(QIODevice &device)
{
    // When initialisation fails, the result is empty, and an empty array never equals a 32-byte
    // hash.
    if (sodium_init() < 0)
        return {};
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    // Reading 64 KiB at a time keeps memory flat for a file of up to 1 GiB.
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = device.read(block.data(), block.size());
        // A read error gives an empty array rather than the hash of a partial read.
        if (read < 0)
            return {};
        if (read == 0)
            break;
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char *>(block.constData()),
                                  static_cast<unsigned long long>(read));
    }
    QByteArray digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char *>(digest.data()));
    return digest;
}

} // namespace update
