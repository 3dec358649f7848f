/*
 * Publishes the released requisitions (liberado 'S') to the site as one XML file named after
 * CODNET, and marks them published afterwards. build writes each released requisition with its
 * exams and their result lines through DocumentWriter into a QSaveFile. codesInFile reads back
 * only the requisition codes in that file, and markPublished sets liberado to 'N' for those codes
 * alone, so a requisition released after the file was built stays released for the next one.
 * intakePage builds the site address that takes the uploaded file.
 */
#include "network/Publication.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "network/XmlLatin1Writer.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace network {

namespace {

QString dateText(const QVariant &value)
{
    // A null or invalid value gives an empty element rather than a date.
    return value.isValid() && !value.isNull() ? value.toDate().toString(u"dd/MM/yyyy"_s) : QString();
}

// A column that must not reach the site as an empty element goes as one blank.
QString blankWhenEmpty(const QString &text) { return text.isEmpty() ? u" "_s : text; }

// A limit as decimal text with a point: 3,5 is published as 3.5.
QString limitText(const QVariant &value)
{
    // An invalid value is published as 0; 15 significant digits keep e.g. 0.1 as "0.1" rather than
    // a long binary expansion.
    return QString::number(value.isValid() ? value.toDouble() : 0.0, 'g', 15).replace(u',', u'.');
}

class DocumentWriter
{
public:
    DocumentWriter(data::Db &db, XmlLatin1Writer &xml) : m_db(db), m_xml(xml) {}

    // A code no longer in paciente writes nothing, not even an empty paciente element.
    void requisition(const QString &codigoInt)
    {
        const data::Rows p = m_db.query(u"Select * from paciente where codigo_int = :vcodigo"_s, {{u"vcodigo"_s, codigoInt}});
        if (p.isEmpty())
            return;
        m_xml.start("paciente");
        m_xml.element("codigoint", p.text(0, u"CODIGO_INT"_s));
        m_xml.element("dcadastro", dateText(p.value(0, u"D_CADASTRO"_s)));
        m_xml.element("nome", p.text(0, u"NOME"_s));
        m_xml.element("sexo", p.text(0, u"SEXO"_s));
        m_xml.element("datanasc", dateText(p.value(0, u"DATA_NASC"_s)));
        m_xml.element("cpaciente", p.text(0, u"PACIENTE"_s));
        m_xml.element("dconv", p.text(0, u"D_CONV"_s));
        m_xml.element("horario", p.text(0, u"HORARIO"_s));
        m_xml.element("nomedico", p.text(0, u"NO_MEDICO"_s));
        m_xml.element("codnet", p.text(0, u"CODNET"_s));
        m_xml.element("senha", p.text(0, u"SENHA"_s));
        m_xml.element("crm", p.text(0, u"CRM"_s));
        m_xml.element("idade", p.text(0, u"IDADE"_s));
        m_xml.element("empresa", p.text(0, u"EMPRESA_COD"_s));
        m_xml.element("crmuf", p.text(0, u"UF"_s));
        // Exams go by description, not by code.
        const data::Rows exams = m_db.query(u"Select * from resultdia where codigo_int = :vcodigo order by descricao"_s,
                                            {{u"vcodigo"_s, codigoInt}});
        // All the requisition's lines in one read, each exam taking its own in order.
        const data::Rows lines = m_db.query(
            u"Select * from result where codigo_int = :vcodigo order by c_exame, controle"_s, {{u"vcodigo"_s, codigoInt}});
        for (int e = 0; e < exams.size(); ++e)
            exam(exams, e, lines);
        m_xml.end();
    }

private:
    void exam(const data::Rows &exams, int e, const data::Rows &lines)
    {
        const QString cExame = exams.text(e, u"C_EXAME"_s);
        m_xml.start("exames");
        // metodo is "P" when DEP is "P", otherwise the exam's OBS text.
        m_xml.element("metodo", exams.text(e, u"DEP"_s) == u"P" ? u"P"_s : exams.text(e, u"OBS"_s));
        m_xml.element("cpaciente", exams.text(e, u"PACIENTE"_s));
        m_xml.element("codigoint", exams.text(e, u"CODIGO_INT"_s));
        m_xml.element("cexame", cExame);
        m_xml.element("impresso", exams.text(e, u"CAMPO4"_s));
        m_xml.element("descricao", exams.text(e, u"DESCRICAO"_s));
        m_xml.element("longo", blankWhenEmpty(exams.text(e, u"LONGO"_s)));
        // laudoLongo always goes as one blank.
        m_xml.element("laudoLongo", u" "_s);
        m_xml.element("material", material(cExame));
        // Every line of the requisition is scanned for each exam and only those with its code are
        // written, keeping the lines' c_exame, controle order.
        for (int l = 0; l < lines.size(); ++l) {
            if (lines.text(l, u"C_EXAME"_s) != cExame)
                continue;
            m_xml.start("resultados");
            m_xml.element("cpaciente", lines.text(l, u"PACIENTE"_s));
            m_xml.element("codigoint", lines.text(l, u"CODIGO_INT"_s));
            m_xml.element("data", dateText(lines.value(l, u"DATA"_s)));
            m_xml.element("cexame", lines.text(l, u"C_EXAME"_s));
            // A null CONTROLE is written as 0.
            m_xml.element("controle", QString::number(lines.value(l, u"CONTROLE"_s).toInt()));
            for (const char *column : {"RESULTADO", "RESULTADO1", "UNIDADE", "TEXTO", "NORMAL"})
                m_xml.element(QByteArray(column).toLower().constData(), blankWhenEmpty(lines.text(l, QString::fromLatin1(column))));
            m_xml.element("lim", limitText(lines.value(l, u"LIM"_s)));
            m_xml.element("lsm", limitText(lines.value(l, u"LSM"_s)));
            m_xml.end();
        }
        m_xml.end();
    }

    // The exam's standard observation, read once per exam for the whole document.
    QString material(const QString &cExame)
    {
        // An empty text is cached too, so an exam with no observ row is queried once per document.
        const auto found = m_materials.constFind(cExame);
        if (found != m_materials.cend())
            return *found;
        const data::Rows obs = m_db.query(u"Select * from observ where c_exame = :vcexame"_s, {{u"vcexame"_s, cExame}});
        const QString text = obs.isEmpty() ? QString() : obs.text(0, u"OBS"_s);
        m_materials.insert(cExame, text);
        return text;
    }

    data::Db &m_db;
    XmlLatin1Writer &m_xml;
    // Exam code to observation text, living as long as one build.
    QHash<QString, QString> m_materials;
};

} // namespace

Publication::Publication(data::Db &db, QString codnet, QString xmlFolder)
    : m_db(db), m_codnet(std::move(codnet)), m_folder(std::move(xmlFolder))
{
}

QString Publication::filePath() const { return QDir(m_folder).filePath(m_codnet + u".xml"_s); }

data::Rows Publication::released() const
{
    return m_db.query(u"Select codigo_int, nome, d_cadastro, no_medico from paciente where liberado = 'S' order by nome"_s);
}

int Publication::build(const QDateTime &now) const
{
    QDir().mkpath(m_folder);
    // The file is replaced only at commit, so a failed build leaves the earlier published file in
    // place.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(filePath(), file.errorString()));
    // The same selection and order as released().
    const data::Rows codes = m_db.query(u"Select codigo_int from paciente where liberado = 'S' order by nome"_s);
    XmlLatin1Writer xml(file);
    xml.declaration();
    xml.start("registro");
    xml.element("data", now.date().toString(u"dd/MM/yyyy"_s));
    xml.element("hora", now.time().toString(u"hh:mm:ss"_s));
    DocumentWriter writer(m_db, xml);
    for (int i = 0; i < codes.size(); ++i)
        writer.requisition(codes.text(i, u"CODIGO_INT"_s));
    xml.end();
    if (!xml.ok() || !file.commit())
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(filePath(), file.errorString()));
    return codes.size();
}

QStringList Publication::codesInFile() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        throw common::TextError(u"Arquivo não encontrado: %1"_s.arg(filePath()));
    QStringList codes;
    QXmlStreamReader xml(&file);
    // Depth counts open elements, so only a codigoint directly under a paciente is taken; the
    // codigoint of exames (depth 4) and resultados (depth 5) are not.
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // registro (1) > paciente (2) > codigoint (3)
            if (depth == 3 && xml.name() == u"codigoint")
                codes.append(xml.readElementText()), --depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // A truncated or malformed file throws rather than returning the codes read so far, so
    // markPublished changes nothing for it.
    if (xml.hasError())
        throw common::TextError(u"O arquivo %1 está incompleto ou danificado: %2"_s.arg(filePath(), xml.errorString()));
    return codes;
}

int Publication::markPublished() const
{
    const QStringList codes = codesInFile();
    data::Transaction tx(m_db);
    int changed = 0;
    // Only rows still at 'S' are counted, so a code listed twice or already unreleased adds
    // nothing to the returned count.
    for (const QString &code : codes)
        changed += tx.exec(u"update paciente set liberado = 'N' where codigo_int = :vcodigo and liberado = 'S'"_s,
                           {{u"vcodigo"_s, code}});
    tx.commit();
    return changed;
}

QUrl Publication::intakePage(const QUrl &web, const QString &codnet)
{
    QString base = web.toString();
    // Trailing slashes are stripped so the path joins with exactly one.
    while (base.endsWith(u'/'))
        base.chop(1);
    QUrl page(base + u"/webservice/novoenvio.php"_s);
    // codnet is percent-encoded, so e.g. a space goes as %20 and an ampersand cannot start another
    // parameter.
    page.setQuery(u"arquivo="_s + QString::fromLatin1(QUrl::toPercentEncoding(codnet)));
    return page;
}

} // namespace network
