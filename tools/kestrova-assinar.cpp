/*
 * Provides two commands. One creates a libsodium signing key pair, saves the secret key to a new
 * file that only its owner can read and write, and prints the public key in hex. The other copies
 * a program into an output folder, builds an update manifest from the copy's platform, version,
 * size and SHA-256, and writes that manifest beside the copy together with a detached signature
 * made with the secret key. The helpers report problems by throwing Failure, which main prints to
 * stderr before exiting with 1. Wrong arguments print the usage and exit with 2. Secret key bytes
 * are zeroed once they have been used.
 */
#include "update/UpdateManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <sodium.h>

using update::UpdateManifest;

namespace {

// The name makeKeys gives the secret key inside the chosen folder.
const QString secretKeyName = QStringLiteral("chave-secreta.bin");

// A failure that ends the tool with its text on the error output.
struct Failure
{
    QString text;
};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Views the array's storage as the unsigned char pointer that libsodium takes, without copying.
// The pointer is valid only while data lives and is not changed.
const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed write leaves
// any earlier manifest or signature whole instead of half-written.
void writeWhole(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Failure{QStringLiteral("Não foi possível gravar %1: %2").arg(native(path), file.errorString())};
}

// In libsodium's secret key format the public key is contained in the secret key, so it can be
// recovered here. The input must have crypto_sign_SECRETKEYBYTES bytes, which readSecretKey
// checks.
QByteArray publicKeyOf(const QByteArray &secretKey)
{
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char *>(publicKey.data()), bytes(secretKey));
    return publicKey;
}

int makeKeys(const QString &folder, QTextStream &out, QTextStream &err)
{
    if (!QDir().mkpath(folder))
        throw Failure{QStringLiteral("Não foi possível criar a pasta %1.").arg(native(folder))};
    const QString path = QDir(folder).filePath(secretKeyName);
    // Never over an existing key: losing the key that the installed programs trust would
    // leave them without updates.
    if (QFileInfo::exists(path))
        throw Failure{QStringLiteral("Já existe %1; a chave não foi substituída.").arg(native(path))};
    QFile file(path);
    // NewOnly makes the open fail even if the file appears after the exists check. The permissions
    // give read and write to the owner only.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throw Failure{QStringLiteral("Não foi possível gravar %1: %2").arg(native(path), file.errorString())};
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                        reinterpret_cast<unsigned char *>(secretKey.data()));
    const bool written = file.write(secretKey) == secretKey.size() && file.flush();
    // The secret key is wiped whether or not the write worked.
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    if (!written) {
        // The reason is read before remove, which could replace it. Removing the partial file
        // leaves no truncated key behind and does not block a later run through the exists check.
        const QString reason = file.errorString();
        file.remove();
        throw Failure{QStringLiteral("Não foi possível gravar %1: %2").arg(native(path), reason)};
    }
    file.close();
    err << QStringLiteral("Chave secreta gravada em %1. Guarde-a fora da rede; quem a tiver pode "
                          "publicar atualizações.\nChave pública (para UpdateVerifier::builtInPublicKey()):\n")
               .arg(native(path));
    err.flush();
    // Only the hex key goes to out, and the notice goes to err, so redirecting stdout captures
    // just the public key.
    out << QString::fromLatin1(publicKey.toHex()) << '\n';
    return 0;
}

QByteArray readSecretKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("Não foi possível ler %1: %2").arg(native(path), file.errorString())};
    // One byte more than a key is read, so a longer file is refused as well as a shorter one: a
    // file with one extra byte reads key size plus one and fails the check.
    QByteArray key = file.read(crypto_sign_SECRETKEYBYTES + 1);
    if (key.size() != crypto_sign_SECRETKEYBYTES)
        throw Failure{QStringLiteral("%1 não é uma chave secreta do kestrova-assinar.").arg(native(path))};
    return key;
}

// args holds, in order, the key, the program, the platform, the version and the folder; main
// passes exactly five. Platform and version are checked before the key is read.
int publish(const QStringList &args, QTextStream &out)
{
    const QString keyPath = args.at(0);
    const QString programPath = args.at(1);
    UpdateManifest manifest;
    manifest.platform = args.at(2);
    manifest.version = UpdateManifest::parseVersion(args.at(3));
    const QString folder = args.at(4);
    if (!UpdateManifest::isPlatformName(manifest.platform))
        throw Failure{QStringLiteral("Plataforma inválida: %1 (use o nome do arquivo no servidor, por exemplo "
                                     "kestrova-windows-x64.exe).").arg(manifest.platform)};
    if (manifest.version.isNull())
        throw Failure{QStringLiteral("Versão inválida: %1 (use números e pontos, por exemplo 17.1.0).").arg(args.at(3))};
    QByteArray secretKey = readSecretKey(keyPath);

    if (!QDir().mkpath(folder))
        throw Failure{QStringLiteral("Não foi possível criar a pasta %1.").arg(native(folder))};
    const QString target = QDir(folder).filePath(manifest.platform);
    // Refuses when the target would be the program itself, because the remove that follows would
    // delete the source.
    if (QFileInfo(programPath).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        throw Failure{QStringLiteral("A pasta de saída não pode ser a do arquivo do programa.")};
    // An existing target is removed first because QFile::copy does not overwrite a file.
    if (QFile::exists(target) && !QFile::remove(target))
        throw Failure{QStringLiteral("Não foi possível substituir %1.").arg(native(target))};
    if (!QFile::copy(programPath, target))
        throw Failure{QStringLiteral("Não foi possível copiar %1 para %2.").arg(native(programPath), native(target))};

    // The manifest describes the copy that will be uploaded, not the original, which could
    // still change while this runs.
    QFile copy(target);
    if (!copy.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("Não foi possível ler %1: %2").arg(native(target), copy.errorString())};
    manifest.size = copy.size();
    manifest.sha256 = UpdateManifest::sha256Of(copy);
    // The size must be between 1 and maxProgramBytes and the hash must not be empty; an empty
    // result from sha256Of is treated as a failed read.
    if (manifest.size <= 0 || manifest.size > UpdateManifest::maxProgramBytes || manifest.sha256.isEmpty())
        throw Failure{QStringLiteral("%1 está vazio, é grande demais ou não pôde ser lido.").arg(native(programPath))};

    const QByteArray text = manifest.toText();
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The signature covers exactly the bytes that are written to the .manifest file, so any change
    // to that file makes it fail against the public key.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr, bytes(text),
                         static_cast<unsigned long long>(text.size()), bytes(secretKey));
    // The public key is derived before the secret is wiped, so that it can be printed in the
    // summary.
    const QByteArray publicKey = publicKeyOf(secretKey);
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    const QString manifestPath = target + QStringLiteral(".manifest");
    writeWhole(manifestPath, text);
    writeWhole(manifestPath + QStringLiteral(".sig"), signature);

    out << QStringLiteral("Publicado %1 versão %2 (%3 bytes).\nArquivos para enviar ao servidor:\n  %4\n  %5\n  %6\n"
                          "Chave pública da assinatura: %7\n")
               .arg(manifest.platform, manifest.version.toString(), QString::number(manifest.size), native(target),
                    native(manifestPath), native(manifestPath + QStringLiteral(".sig")),
                    QString::fromLatin1(publicKey.toHex()));
    return 0;
}

void usage(QTextStream &err)
{
    err << QStringLiteral(
        "Uso:\n"
        "  kestrova-assinar gerar-chaves <pasta>\n"
        "  kestrova-assinar publicar <chave-secreta.bin> <arquivo-do-programa> <plataforma> <versao> "
        "<pasta-de-saida>\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The program name is dropped. Exact argument counts pick the command: two for gerar-chaves
    // and six for publicar. Anything else prints the usage.
    const QStringList args = app.arguments().mid(1);
    if (sodium_init() < 0) {
        err << QStringLiteral("A biblioteca libsodium não iniciou.\n");
        return 1;
    }
    try {
        if (args.size() == 2 && args.at(0) == QStringLiteral("gerar-chaves"))
            return makeKeys(args.at(1), out, err);
        if (args.size() == 6 && args.at(0) == QStringLiteral("publicar"))
            return publish(args.mid(1), out);
    } catch (const Failure &failure) {
        // out is flushed before the error text so that the two streams appear in the order they
        // were written.
        out.flush();
        err << failure.text << '\n';
        return 1;
    }
    usage(err);
    return 2;
}
