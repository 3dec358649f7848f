/*
 * Writes the professional or company list as a Latin-1 XML file in the publication folder, and
 * builds the site address that takes that file in. write() streams database rows through
 * XmlLatin1Writer into a QSaveFile, so the old file stays in place until the new one is complete
 * and committed. filePath() and intakePage() both build their names from the same CODNET, so the
 * two must stay in step.
 */
#include "network/WebLists.h"

#include "common/UserError.h"
#include "data/Executor.h"
#include "network/XmlLatin1Writer.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace network {

WebLists::WebLists(data::Executor &db, QString codnet, QString xmlFolder)
    : m_db(db), m_codnet(std::move(codnet)), m_folder(std::move(xmlFolder))
{
}

QString WebLists::filePath(List list) const
{
    // e.g. a CODNET of L01 gives <folder>/L01med.xml for professionals and <folder>/L01emp.xml for
    // companies.
    return QDir(m_folder).filePath(m_codnet + (list == List::Professionals ? u"med.xml"_s : u"emp.xml"_s));
}

int WebLists::write(List list, const QDateTime &now) const
{
    // The folder is created first, so the save file can be opened even when the folder does not
    // exist yet.
    QDir().mkpath(m_folder);
    QSaveFile file(filePath(list));
    if (!file.open(QIODevice::WriteOnly))
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(filePath(list), file.errorString()));
    XmlLatin1Writer xml(file);
    int count = 0;
    if (list == List::Professionals) {
        xml.declaration();
        xml.start("registro");
        xml.element("data", now.date().toString(u"dd/MM/yyyy"_s));
        // Reads every column of medico; only the ones named below are written.
        const data::Rows rows = m_db.query(u"select * from medico order by nome"_s);
        for (int r = 0; r < rows.size(); ++r) {
            xml.start("medico");
            xml.element("codlab", m_codnet);
            xml.element("nome", rows.text(r, u"NOME"_s));
            xml.element("conselho_nome", rows.text(r, u"CONSELHO_NOME"_s));
            xml.element("c_medi", rows.text(r, u"C_MEDI"_s));
            xml.element("conselho_df", rows.text(r, u"CONSELHO_UF"_s));
            xml.element("email", rows.text(r, u"EMAIL"_s));
            xml.element("home", rows.text(r, u"SENHA"_s)); // the professional's password on the site
            xml.end();
        }
        // The count is the number of rows read; whether they all reached the device is checked
        // after the loop.
        count = rows.size();
    } else {
        // The company list goes without the declaration line.
        xml.start("registro");
        xml.element("data", now.date().toString(u"dd/MM/yyyy"_s));
        const data::Rows rows = m_db.query(u"select codigo, nome, endereco, telefone from empresa order by nome"_s);
        for (int r = 0; r < rows.size(); ++r) {
            xml.start("empresa");
            xml.element("codigo", rows.text(r, u"CODIGO"_s));
            xml.element("nome", rows.text(r, u"NOME"_s));
            xml.element("endereco", rows.text(r, u"ENDERECO"_s));
            xml.element("telefone", rows.text(r, u"TELEFONE"_s));
            xml.element("obs", QString());
            xml.end();
        }
        count = rows.size();
    }
    // Closes the root "registro" opened in either branch; each start() needs one end().
    xml.end();
    // A failed write on any element leaves ok() false. Commit is then skipped and the QSaveFile
    // discards its temporary file, so any previous list on disk is left untouched.
    if (!xml.ok() || !file.commit())
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(filePath(list), file.errorString()));
    return count;
}

QUrl WebLists::intakePage(List list, const QUrl &web) const
{
    QString base = web.toString();
    // Trailing slashes are dropped, so a web address ending in '/' gives the same page as one
    // without it.
    while (base.endsWith(u'/'))
        base.chop(1);
    const bool med = list == List::Professionals;
    QUrl page(base + (med ? u"/webservice/novomed.php"_s : u"/webservice/novoemp.php"_s));
    // The query names the file without its .xml extension, e.g. arquivo=L01med, percent-encoded in
    // case CODNET holds reserved characters.
    page.setQuery(u"arquivo="_s + QString::fromLatin1(QUrl::toPercentEncoding(m_codnet + (med ? u"med"_s : u"emp"_s))));
    return page;
}

} // namespace network
