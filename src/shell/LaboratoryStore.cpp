/*
 * Reads and writes the configuration row of LABORATO through m_db, and supplies the static column
 * list and the folder and letter-case helpers the configuration screen relies on. load() turns the
 * first row into a map from column name to value. save() first runs an update over
 * editableColumns() and inserts a row from the same parameters only when the update touched none.
 * setLogo() tries a narrow update of LOGOMARCA and CODNET before falling back to save().
 * backupFile() reads the BACKUP column afresh on each call.
 */
#include "shell/LaboratoryStore.h"

#include "common/Paths.h"
#include "data/ColumnSizes.h"
#include "data/Db.h"

#include <QDir>

namespace shell {

// Delegates to data::columnSizes for the LABORATO table; this class keeps no copy of the result.
QHash<QString, int> LaboratoryStore::columnSizes()
{
    return data::columnSizes(m_db, QStringLiteral("LABORATO"));
}

namespace {

// Marker in USAR_LOGOMARCA and USAR_ASSINATURA meaning the logo or signature is in use; any other
// value, empty included, counts as unused in save().
const QString kUsed = QStringLiteral("X");

// The backup file written into a folder named by LABORATO.BACKUP.
const QString kBackupFileName = QStringLiteral("KESTROVAFB17.FBK");

} // namespace

const QStringList &LaboratoryStore::editableColumns()
{
    // Built once, on the first call. The order here is the order of the assignments and insert
    // columns in save(). Each name is pasted into SQL text, so it must be a real LABORATO column.
    static const QStringList columns = {
        QStringLiteral("TITULO1"), QStringLiteral("TITULO2"), QStringLiteral("ENDERECO"),
        QStringLiteral("TELEFONE"), QStringLiteral("LABNET"), QStringLiteral("CODNET"),
        QStringLiteral("SITE"), QStringLiteral("CNES"), QStringLiteral("ESTACAO"),
        QStringLiteral("FRASE"), QStringLiteral("RESP1"), QStringLiteral("RESP2"),
        QStringLiteral("RESP3"), QStringLiteral("RESP4"), QStringLiteral("RESP5"),
        QStringLiteral("CRF1"), QStringLiteral("CRF2"), QStringLiteral("CRF3"),
        QStringLiteral("CRF4"), QStringLiteral("CRF5"), QStringLiteral("USAR_LOGOMARCA"),
        QStringLiteral("USAR_ASSINATURA"), QStringLiteral("CABECALHO"), QStringLiteral("LOGOMARCA"),
        QStringLiteral("BACKUP"), QStringLiteral("RELATORIOS"), QStringLiteral("INTERNET_CAMINHO"),
        QStringLiteral("INTERNET_BANCO"), QStringLiteral("INTERNET_USUARIO"), QStringLiteral("INTERNET_SENHA"),
        QStringLiteral("ORDEM"), QStringLiteral("IMPRESSORA"), QStringLiteral("ASSUNTOLAUDO"),
        QStringLiteral("EMAIL"), QStringLiteral("EMAILLOGIN"), QStringLiteral("EMAILSENHA"),
        QStringLiteral("SMTP"), QStringLiteral("SMTPPORTA"), QStringLiteral("TIMEOUT"),
        QStringLiteral("ALVARO"), QStringLiteral("SENHAALVARO"), QStringLiteral("PARDINI"),
        QStringLiteral("DB"), QStringLiteral("SENHADB"), QStringLiteral("CAMILO"),
        QStringLiteral("SENHACAMILO"),
    };
    return columns;
}

QStringList LaboratoryStore::standardTemplateFolders(const QString &rootFolder)
{
    QStringList folders;
    // Joins each name under rootFolder with common::folder, adds a trailing separator and converts
    // to native separators. The result keeps this order: mono full, mono simple, colour full,
    // colour simple.
    for (const char *name : {"relmono/full", "relmono/simple", "relcolor/full", "relcolor/simple"})
        folders << QDir::toNativeSeparators(
            common::withTrailingSeparator(common::folder(rootFolder, QString::fromLatin1(name))));
    return folders;
}

// Decided at compile time, so the answer never changes while the program runs.
bool LaboratoryStore::pathsInUpperCase()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QVariantMap LaboratoryStore::load()
{
    const data::Rows rows = m_db.query(QStringLiteral("Select * from laborato"));
    QVariantMap record;
    // Select * makes every column a key. With an empty table each key maps to an invalid QVariant;
    // with several rows only row 0 is read.
    for (int c = 0; c < rows.columnCount(); ++c)
        record.insert(rows.columns().at(c), rows.isEmpty() ? QVariant() : rows.value(0, c));
    return record;
}

void LaboratoryStore::save(QVariantMap values)
{
    // An unused logo is stored with an empty path, whatever path the screen held.
    if (values.value(QStringLiteral("USAR_LOGOMARCA")).toString() != kUsed)
        values.insert(QStringLiteral("LOGOMARCA"), QString());
    // Every report appends a file name to the template folder.
    const QString templates = values.value(QStringLiteral("RELATORIOS")).toString();
    // An empty folder stays empty instead of becoming a lone separator.
    if (!templates.isEmpty())
        values.insert(QStringLiteral("RELATORIOS"), QDir::toNativeSeparators(common::withTrailingSeparator(templates)));
    const bool signatureUnused = values.value(QStringLiteral("USAR_ASSINATURA")).toString() != kUsed;

    // ASSINATURA joins the statement only when the signature is unused, and then it is written
    // empty. A signature in use is left untouched.
    QStringList columns = editableColumns();
    if (signatureUnused)
        columns << QStringLiteral("ASSINATURA");
    data::Params params;
    QStringList assignments;
    for (const QString &column : std::as_const(columns)) {
        // Every parameter is bound as a string, numeric columns such as SMTPPORTA included.
        params.insert(column, column == QLatin1String("ASSINATURA") ? QString() : values.value(column).toString());
        assignments << column + QStringLiteral(" = :") + column;
    }
    // The update has no where clause, so it rewrites every existing row. A count of zero means the
    // table is empty, and the insert below creates the row with the same params.
    if (m_db.exec(QStringLiteral("update laborato set ") + assignments.join(QStringLiteral(", ")), params) > 0)
        return;
    QStringList markers;
    for (const QString &column : std::as_const(columns))
        markers << QLatin1Char(':') + column;
    m_db.exec(QStringLiteral("insert into laborato (%1) values (%2)")
                  .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
              params);
}

QString LaboratoryStore::setLogo(const QVariantMap &values)
{
    const QString logo = values.value(QStringLiteral("LOGOMARCA")).toString();
    // No where clause: a count above zero means a row existed and now holds the given logo, which
    // is returned unchanged.
    if (m_db.exec(QStringLiteral("update laborato set logomarca = :vlogo, codnet = :vcodnet"),
                  {{QStringLiteral("vlogo"), logo}, {QStringLiteral("vcodnet"), values.value(QStringLiteral("CODNET"))}})
        > 0)
        return logo;
    // With no row, save() creates it, but it blanks LOGOMARCA when USAR_LOGOMARCA is not kUsed.
    // Re-reading therefore returns what was really stored.
    save(values);
    return m_db.scalar(QStringLiteral("select first 1 logomarca from laborato")).toString();
}

QString LaboratoryStore::backupFile()
{
    const QString value = m_db.scalar(QStringLiteral("select first 1 backup from laborato")).toString();
    // A value ending in either separator names a folder. For example, "D:/bak/" returns "D:/bak/"
    // followed by kBackupFileName, while "D:/bak/x.fbk" and an empty or null value are returned as
    // read.
    if (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\')))
        return value + kBackupFileName;
    return value;
}

} // namespace shell
