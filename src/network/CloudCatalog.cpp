/*
 * Writes a catalog (exams, groups or health plans) from the database to a Latin-1 XML file, and
 * loads such a file into a post's tables. CatalogKind gives, per catalog, the element and table
 * names, the sort columns, the key that links a child to its record, and the ExchangeField lists
 * that map each XML element to a column and a value kind. write emits a registro root with data,
 * hora and lab, then one record element per row with its child rows. load converts the whole file
 * into Params before it deletes and reinserts both tables in one transaction.
 */
#include "network/CloudCatalog.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "network/XmlLatin1Writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace network {

namespace {

using F = ExchangeField;

// In the catalog files a number with no value is written as 0.
QString catalogText(const QVariant &value, F::Kind kind)
{
    const QString text = exchangeText(value, kind);
    // An empty Amount or Integer is written as "0"; an empty text or date stays empty.
    return text.isEmpty() && (kind == F::Amount || kind == F::Integer) ? u"0"_s : text;
}

QList<ExchangeField> examLeaves()
{
    // This order is the order of the elements inside each written exam. load matches elements by
    // name, so the order does not matter when a file is read back.
    QList<ExchangeField> f{{"cexame", "C_EXAME"}, {"nome", "NOME"}, {"impressao", "IMPRESSAO", F::Amount},
                           {"csecao", "C_SECAO"}, {"cod", "COD"}, {"resultados", "RESULTADOS", F::Integer},
                           {"sexo", "SEXO"}, {"prazo", "PRAZO", F::Integer}};
    static const char *const tabs[] = {"tab1", "tab2", "tab3", "tab4", "tab5", "tab6", "tab7", "tab8",
                                       "tab9", "tab10", "tab11", "tab12", "tab13", "tab14", "tab15"};
    static const char *const tabColumns[] = {"TAB1", "TAB2", "TAB3", "TAB4", "TAB5", "TAB6", "TAB7", "TAB8",
                                             "TAB9", "TAB10", "TAB11", "TAB12", "TAB13", "TAB14", "TAB15"};
    static const char *const chs[] = {"ch1", "ch2", "ch3", "ch4", "ch5", "ch6", "ch7", "ch8",
                                      "ch9", "ch10", "ch11", "ch12", "ch13", "ch14", "ch15"};
    static const char *const chColumns[] = {"CH1", "CH2", "CH3", "CH4", "CH5", "CH6", "CH7", "CH8",
                                            "CH9", "CH10", "CH11", "CH12", "CH13", "CH14", "CH15"};
    // Fifteen TAB columns travel as text and fifteen CH columns as amounts, then nine COD columns
    // as text.
    for (int i = 0; i < 15; ++i)
        f.append(ExchangeField{tabs[i], tabColumns[i]});
    for (int i = 0; i < 15; ++i)
        f.append(ExchangeField{chs[i], chColumns[i], F::Amount});
    f += QList<ExchangeField>{{"longo", "LONGO"}, {"net", "NET"}};
    static const char *const cods[] = {"cod1", "cod2", "cod3", "cod4", "cod5", "cod6", "cod7", "cod8", "cod9"};
    static const char *const codColumns[] = {"COD1", "COD2", "COD3", "COD4", "COD5", "COD6", "COD7", "COD8", "COD9"};
    for (int i = 0; i < 9; ++i)
        f.append(ExchangeField{cods[i], codColumns[i]});
    // Element names are compared exactly when a file is loaded, so the mixed case of names such as
    // "Interfc" or "Codcamilo" must match between writer and reader.
    f += QList<ExchangeField>{{"material", "MATERIAL"}, {"volume", "VOLUME"}, {"jejum", "JEJUM"}, {"pardini", "PARDINI"},
              {"alvaro", "ALVARO"}, {"codpardini", "CODPARDINI"}, {"descpardini", "DESCPARDINI"},
              {"matpardini", "MATPARDINI"}, {"conspardini", "CONSPARDINI"}, {"codalvaro", "CODALVARO"},
              {"descalvaro", "DESCALVARO"}, {"matalvaro", "MATALVARO"}, {"consalvaro", "CONSPALVARO"},
              {"Interfc", "INTERFC"}, {"camilo", "CAMILO"}, {"Codcamilo", "CODCAMILO"}, {"Desccamilo", "DESCCAMILO"},
              {"Matcamilo", "MATCAMILO"}, {"Conscamilo", "CONSCAMILO"}, {"Tubo", "TUBO"}, {"coddb", "CODDB"},
              {"descdb", "DESCDB"}, {"matdb", "MATDB"}, {"consdb", "CONSDB"}, {"Curva", "CURVA"},
              {"Amostra", "AMOSTRA", F::Integer},
              // The DB support-laboratory flag travels too, so a post keeps it.
              {"db", "DB"}};
    return f;
}

data::Params valuesOf(const ExchangeRecord &record, const QList<ExchangeField> &fields)
{
    // Each field is looked up by its element name in the record and converted according to its
    // kind. In load this runs for every record before the transaction starts.
    data::Params values;
    for (const ExchangeField &f : fields)
        values.insert(QLatin1String(f.column), exchangeValue(record.value(QLatin1String(f.element)), f));
    return values;
}

// One record's column values and those of its children, held until every record in the file has
// been read.
struct Loaded
{
    data::Params row;
    QList<data::Params> children;
};

} // namespace

const CatalogKind &CatalogKind::exams()
{
    // Exam records and their "define" children, linked by C_EXAME: records ordered by nome,
    // children by controle, with CODNET written on each loaded row. For codnet "12", the file is
    // named "12EXAMES17.xml".
    static const CatalogKind kind{"exame", "exame", "nome", "define", "define", "C_EXAME", "controle", true,
                                  u"EXAMES17.xml"_s, examLeaves(),
                                  {{"cexame", "C_EXAME"}, {"controle", "CONTROLE", F::Integer}, {"lim", "LIM", F::Amount},
                                   {"lsm", "LSM", F::Amount}, {"unidade", "UNIDADE"}, {"texto", "TEXTO"},
                                   {"normal", "NORMAL"}, {"aparece", "APARECE", F::Integer},
                                   {"forma", "FORMA", F::Integer}, {"define", "DEFINE"}, {"tipo", "TIPO"},
                                   {"variavel", "VARIAVEL"}, {"formula", "FORMULA"}, {"Interfc", "INTERFACE"},
                                   {"Alvaro", "ALVARO"}, {"Pardini", "PARDINI"}, {"Camilo", "CAMILO"}, {"Db", "DB"}}};
    return kind;
}

const CatalogKind &CatalogKind::groups()
{
    // Group records are ordered by descricao. Their child elements are named "exame" but are
    // stored in table "grupo", linked by GRUPO and ordered by id. No CODNET is added to the rows.
    static const CatalogKind kind{"grupos", "grupos", "descricao", "exame", "grupo", "GRUPO", "id", false,
                                  u"GRUPOS.xml"_s, {{"grupo", "GRUPO"}, {"descricao", "DESCRICAO"}},
                                  {{"grupo", "GRUPO"}, {"cexame", "C_EXAME"}, {"descricao", "DESCRICAO"},
                                   {"cod", "COD", F::Integer}}};
    return kind;
}

const CatalogKind &CatalogKind::plans()
{
    // Health plan records with their "contato" children, linked by C_CONV and both ordered by
    // nome; CODNET is written on each loaded row.
    static const CatalogKind kind{
        "convenio", "convenio", "nome", "contato", "contato", "C_CONV", "nome", true, u"CONV17.xml"_s,
        {{"cconv", "C_CONV"}, {"nome", "NOME"}, {"ctab", "C_TAB"}, {"vus", "V_US", F::Amount},
         {"vafat", "VA_FAT", F::Amount}, {"vadesc", "VA_DESC", F::Amount}, {"noender", "NO_ENDER"},
         {"nobairro", "NO_BAIRRO"}, {"nocidade", "NO_CIDADE"}, {"cocep", "CO_CEP"}, {"coup", "CO_UF"},
         {"vaultfat", "VA_ULTFAT", F::Amount}, {"dtemiss", "DT_EMISS", F::Date}, {"nousuario", "NO_USUARIO"},
         {"fatura", "FATURA"}, {"cgi", "CGI"}, {"inscricao", "INSCRICAO"}, {"banco", "BANCO"}, {"agencia", "AGENCIA"},
         {"conta", "CONTA"}, {"codigooperadora", "CODIGO_OPERADORA"}, {"registroans", "REGISTRO_ANS"},
         {"razao", "RAZAO"}, {"tabelatiss", "TABELATISS"}, {"tabeladescricao", "TABELA_DESCRICAO"}},
        {{"cconv", "C_CONV"}, {"nome", "NOME"}, {"func", "FUNC"}, {"setor", "SETOR"}, {"tel1", "TEL1"},
         {"tel2", "TEL2"}, {"tel3", "TEL3"}, {"email", "E_MAIL"}}};
    return kind;
}

CloudCatalog::CloudCatalog(data::Db &db, const CatalogKind &kind, QString codnet, QString folder)
    : m_db(db), m_kind(kind), m_codnet(std::move(codnet)), m_folder(std::move(folder))
{
}

// The file name is the post code followed by the catalog's suffix, inside m_folder.
QString CloudCatalog::filePath() const { return QDir(m_folder).filePath(m_codnet + m_kind.fileSuffix); }

int CloudCatalog::write(const QDateTime &now) const
{
    QDir().mkpath(m_folder);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier catalog file in place.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(filePath(), file.errorString()));
    XmlLatin1Writer xml(file);
    xml.declaration();
    xml.start("registro");
    xml.element("data", now.date().toString(u"dd/MM/yyyy"_s));
    xml.element("hora", now.time().toString(u"HH:mm:ss"_s));
    xml.element("lab", m_codnet);
    const QString table = QLatin1String(m_kind.table);
    // The table and column names come from CatalogKind and are inserted into the SQL text; only
    // the key value in the child query is bound as a parameter.
    const data::Rows rows = m_db.query(u"select * from %1 order by %2"_s.arg(table, QLatin1String(m_kind.order)));
    const QString key = QLatin1String(m_kind.key);
    for (int r = 0; r < rows.size(); ++r) {
        xml.start(m_kind.record);
        for (const ExchangeField &f : m_kind.fields)
            xml.element(f.element, catalogText(rows.value(r, QLatin1String(f.column)), f.kind));
        // One query per record fetches its children, so a catalog of N records costs N + 1
        // queries.
        const data::Rows children = m_db.query(u"select * from %1 where %2 = :vchave order by %3"_s.arg(
                                                   QLatin1String(m_kind.childTable), key, QLatin1String(m_kind.childOrder)),
                                               {{u"vchave"_s, rows.value(r, key)}});
        for (int c = 0; c < children.size(); ++c) {
            xml.start(m_kind.child);
            for (const ExchangeField &f : m_kind.childFields)
                xml.element(f.element, catalogText(children.value(c, QLatin1String(f.column)), f.kind));
            xml.end();
        }
        xml.end();
    }
    xml.end();
    // When the XML writer has failed, commit is not called and the temporary file is discarded
    // once QSaveFile is destroyed.
    if (!xml.ok() || !file.commit())
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(filePath(), file.errorString()));
    // The count covers top-level records only, not their children.
    return rows.size();
}

int CloudCatalog::load() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw common::TextError(u"Arquivo não encontrado: %1"_s.arg(filePath()));
    QXmlStreamReader xml(&file);
    const QString record = QLatin1String(m_kind.record);
    const QString child = QLatin1String(m_kind.child);
    QList<Loaded> loaded;
    // If the root is not registro, raiseError sets an error, so the loop below never starts and
    // the check after it throws.
    if (!xml.readNextStartElement() || xml.name() != u"registro")
        xml.raiseError(u"o documento não é um catálogo"_s);
    while (!xml.hasError() && xml.readNextStartElement()) {
        // Top-level elements other than records, such as data, hora and lab, are skipped along
        // with their contents.
        if (xml.name() != record) {
            xml.skipCurrentElement();
            continue;
        }
        ExchangeRecord leaves;
        QList<ExchangeRecord> children;
        // Inside a record, an element named after the child kind becomes a child record, and its
        // subelements are read as text by name; any other element becomes a leaf of the record
        // itself.
        while (xml.readNextStartElement()) {
            if (xml.name() == child) {
                ExchangeRecord c;
                while (xml.readNextStartElement())
                    c.insert(xml.name().toString(), xml.readElementText());
                children.append(c);
            } else {
                leaves.insert(xml.name().toString(), xml.readElementText());
            }
        }
        Loaded l{valuesOf(leaves, m_kind.fields), {}};
        for (const ExchangeRecord &c : children)
            l.children.append(valuesOf(c, m_kind.childFields));
        loaded.append(l);
    }
    // One more token is read after the loop, so that a problem the reader meets right after the
    // last element is counted in the error check before any table is touched.
    xml.readNext();
    if (xml.hasError())
        throw common::TextError(u"O arquivo %1 está incompleto ou danificado (%2, linha %3). O catálogo não foi alterado."_s
                                    .arg(filePath(), xml.errorString())
                                    .arg(xml.lineNumber()));

    data::Transaction tx(m_db);
    // Both tables are emptied completely, not just the rows of this post, and then filled again
    // from the file.
    tx.exec(u"delete from %1"_s.arg(QLatin1String(m_kind.table)));
    tx.exec(u"delete from %1"_s.arg(QLatin1String(m_kind.childTable)));
    for (Loaded &l : loaded) {
        // When codnetOnRows is set, CODNET is added to the record and child rows alike.
        if (m_kind.codnetOnRows)
            l.row.insert(u"CODNET"_s, m_codnet);
        insertRow(tx, QLatin1String(m_kind.table), l.row);
        for (data::Params &c : l.children) {
            if (m_kind.codnetOnRows)
                c.insert(u"CODNET"_s, m_codnet);
            insertRow(tx, QLatin1String(m_kind.childTable), c);
        }
    }
    tx.commit();
    return int(loaded.size());
}

} // namespace network
