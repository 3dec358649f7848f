/*
 * Moves requisitions and result lines between a collection post and the central laboratory through
 * XML files in one folder, named from CODNET, the post code and a PC or CP suffix. Sending queries
 * the requisitions whose TRANSP is still the pending mark, writes them with PostDocuments into a
 * QSaveFile and returns their codes; markSent switches those codes to 'SIM' in one transaction
 * once the caller's upload succeeded. Receiving parses and converts the whole file first, then
 * applies it in a single transaction: requisitions replace their earlier copy, and result lines
 * replace the requisition's lines. Each receive returns a text log of what it applied.
 */
#include "network/PostExchange.h"

#include "common/UserError.h"
#include "data/Db.h"
#include "network/PostDocuments.h"

#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace network {

namespace {

// The TRANSP value of a requisition not yet sent; markSent replaces it with 'SIM'.
const QString kPending = u"NÃO"_s;

QStringList codesOf(const data::Rows &rows)
{
    QStringList codes;
    for (int i = 0; i < rows.size(); ++i)
        codes.append(rows.text(i, u"CODIGO_INT"_s));
    return codes;
}

// The record's values for the given columns, converted from the element texts.
data::Params valuesOf(const ExchangeRecord &record, const QList<ExchangeField> &fields, const QStringList &columns)
{
    data::Params values;
    for (const ExchangeField &f : fields) {
        const QString column = QLatin1String(f.column);
        // Only the fields whose column is listed are kept, e.g. an exam's pardini element is
        // dropped here and its PARDINI column is filled from the exame catalog instead.
        if (columns.contains(column))
            values.insert(column, exchangeValue(record.value(QLatin1String(f.element)), f));
    }
    return values;
}

// The columns taken from a received requisition; a field of requisitionFields whose column is not
// listed is read but not stored.
const QStringList kRequisitionColumns{
    u"CODNET"_s, u"LAB"_s, u"PACIENTE"_s, u"D_CADASTRO"_s, u"C_PACIENTE"_s, u"CODIGO_INT"_s, u"NO_USUARIO"_s,
    u"HORARIO"_s, u"C_CONV"_s, u"D_CONV"_s, u"NOME"_s, u"SEXO"_s, u"DATA_NASC"_s, u"IDT"_s, u"CRM"_s,
    u"NO_MEDICO"_s, u"SENHA"_s, u"IDADE"_s, u"FONE"_s, u"FONE1"_s, u"PRECO"_s, u"SINAL"_s, u"US"_s,
    u"DESCONTO"_s, u"ACRESC"_s, u"MATRICULA"_s, u"TITULAR"_s, u"T_EXAME"_s, u"FATURADO"_s, u"ENDERECO"_s,
    u"BAIRRO"_s, u"UF"_s, u"CEP"_s, u"INTERNET"_s, u"PAGO"_s, u"MEDICAMENTOS"_s, u"DIABETICO"_s, u"PSA"_s,
    u"SUS"_s, u"LABPARDINI"_s, u"LABALVARO"_s, u"LABCAMILO"_s, u"LABDB"_s, u"ENVPARDINI"_s, u"ENVALVARO"_s,
    u"ENVCAMILO"_s, u"ENVDB"_s, u"INTERFC"_s};
const QStringList kExamColumns{u"PACIENTE"_s, u"CODIGO_INT"_s, u"C_EXAME"_s, u"DESCRICAO"_s, u"VALOR"_s, u"US"_s,
                               u"DATA"_s, u"C_SECAO"_s, u"C_CONV"_s, u"C_MEDICO"_s, u"CAMPO4"_s, u"LONGO"_s, u"TABELA"_s};
// Columns copied from the exame catalog row onto each received exam, or null when the catalog has
// no row for the code.
const QStringList kCatalogColumns{u"MATERIAL"_s, u"PARDINI"_s, u"ALVARO"_s, u"DB"_s, u"INTERFC"_s, u"AMOSTRA"_s,
                                  u"TUBO"_s, u"CAMILO"_s, u"CODCAMILO"_s, u"CODPARDINI"_s, u"CODALVARO"_s,
                                  u"CODDB"_s, u"MATPARDINI"_s, u"MATALVARO"_s, u"MATDB"_s, u"MATCAMILO"_s, u"CURVA"_s};
// Columns copied from each define row into the result lines created for an exam that has none
// typed yet.
const QStringList kDefinitionColumns{u"UNIDADE"_s, u"TEXTO"_s, u"NORMAL"_s, u"LIM"_s, u"LSM"_s, u"APARECE"_s,
                                     u"CONTROLE"_s, u"TIPO"_s, u"VARIAVEL"_s, u"FORMULA"_s, u"INTERFACE"_s,
                                     u"ALVARO"_s, u"CAMILO"_s, u"PARDINI"_s, u"DB"_s};
const QStringList kResultColumns{u"CONTROLE"_s, u"CODIGO_INT"_s, u"PACIENTE"_s, u"LAB"_s, u"C_EXAME"_s,
                                 u"EXTENSO"_s, u"RESULTADO"_s, u"RESULTADO1"_s, u"UNIDADE"_s, u"TEXTO"_s,
                                 u"NORMAL"_s, u"LIM"_s, u"LSM"_s, u"APARECE"_s, u"TIPO"_s, u"VARIAVEL"_s,
                                 u"FORMULA"_s, u"DATA"_s};

// A requisition as it will be written, every value converted before anything changes.
struct Incoming
{
    // Column values ready for the paciente row, including the pending TRANSP mark.
    data::Params paciente;
    QList<data::Params> exames;
    // The raw element texts, kept for the code, name and codnet in the log.
    ExchangeRecord text;
    // Raw texts of the exams, index-aligned with exames, used for the description in the log.
    QList<ExchangeRecord> examText;
};

template<typename Write>
void writeFile(const QString &path, Write &&write)
{
    // Creates the target folder if needed. If write throws, commit is never reached and QSaveFile
    // discards its temporary file, so an existing file at path stays as it was.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(path, file.errorString()));
    write(file);
    if (!file.commit())
        throw common::TextError(u"Não foi possível gravar %1: %2"_s.arg(path, file.errorString()));
}

} // namespace

PostExchange::PostExchange(data::Db &db, QString codnet, QString folder, QString user)
    : m_db(db), m_codnet(std::move(codnet)), m_folder(std::move(folder)), m_user(std::move(user))
{
}

QString PostExchange::requisitionFile(const QString &post) const
{
    // E.g. CODNET "A1" and post "03" give A103PC.xml in the folder.
    return QDir(m_folder).filePath(m_codnet + post + u"PC.xml"_s);
}

QString PostExchange::resultFile(const QString &post) const
{
    return QDir(m_folder).filePath(m_codnet + post + u"CP.xml"_s);
}

session::LogEntry PostExchange::entry(const QString &atividade, const QString &codint, const QString &paciente) const
{
    session::LogEntry e;
    e.atividade = atividade;
    e.usuario = m_user;
    e.codint = codint;
    e.paciente = paciente;
    e.codnet = m_codnet;
    return e;
}

QStringList PostExchange::writeRequisitions(const QString &post, const QDateTime &now) const
{
    // Pending requisitions of this post ordered by name; the file's "posto" is then the LAB of the
    // first of them.
    const QStringList codes = codesOf(m_db.query(
        u"Select codigo_int from paciente where transp = :vpendente and LAB = :vposto order by nome"_s,
        {{u"vpendente"_s, kPending}, {u"vposto"_s, post}}));
    // Nothing pending refuses before any file is written, so an earlier file stays in place.
    if (codes.isEmpty())
        throw common::Refusal(nothingToSend());
    writeFile(requisitionFile(post), [&](QIODevice &out) { PostDocuments::writeRequisitions(m_db, codes, now, out); });
    return codes;
}

QStringList PostExchange::writeResults(const QString &post, const QDateTime &now) const
{
    // The same pending TRANSP mark, here on the central's copies that receiveRequisitions inserted
    // as pending, ordered by code.
    const QStringList codes = codesOf(m_db.query(
        u"Select codigo_int from paciente where transp = :vpendente and lab = :vposto order by codigo_int"_s,
        {{u"vpendente"_s, kPending}, {u"vposto"_s, post}}));
    writeFile(resultFile(post), [&](QIODevice &out) { PostDocuments::writeResults(m_db, codes, now, out); });
    return codes;
}

void PostExchange::markSent(const QStringList &codes) const
{
    // One transaction for every code; a code with no paciente row updates nothing and is not
    // reported.
    data::Transaction tx(m_db);
    for (const QString &code : codes)
        tx.exec(u"update paciente set transp = 'SIM' where codigo_int = :vcodigo"_s, {{u"vcodigo"_s, code}});
    tx.commit();
}

QString PostExchange::receiveRequisitions(const QString &post, const QString &postName) const
{
    // Written through m_db before the file is read, so the receive is logged even when the file
    // turns out to be missing or malformed.
    session::ActivityLog(m_db).append(entry(u"Recebeu as requisições do posto: "_s + postName));
    // Read and convert everything first: a file that fails here changes nothing.
    QList<Incoming> incoming;
    for (const PostDocuments::Requisition &r : PostDocuments::readRequisitions(requisitionFile(post))) {
        Incoming in;
        in.text = r.paciente;
        in.paciente = valuesOf(r.paciente, PostDocuments::requisitionFields(), kRequisitionColumns);
        // The central's copy starts pending, so writeResults later sends its result lines back to
        // the post.
        in.paciente.insert(u"TRANSP"_s, kPending);
        for (const ExchangeRecord &e : r.exames) {
            in.examText.append(e);
            in.exames.append(valuesOf(e, PostDocuments::examFields(), kExamColumns));
        }
        incoming.append(in);
    }

    QString log = u"\n[Dados do pacientes]\n"_s;
    data::Transaction tx(m_db);
    QString lastLab;
    for (const Incoming &in : incoming) {
        const QString code = in.text.value(u"codigoint"_s);
        const data::Params byCode{{u"vcodigoInt"_s, code}};
        // Result lines already typed here for an exam the requisition still has are kept.
        QSet<QString> typed;
        // Exams that already have result lines at the central, gathered before the paciente and
        // resultdia rows are replaced.
        const data::Rows withLines = tx.query(u"select distinct c_exame from result where codigo_int = :vcodigoInt"_s, byCode);
        for (int i = 0; i < withLines.size(); ++i)
            typed.insert(withLines.text(i, u"C_EXAME"_s));
        QSet<QString> arriving;
        for (const data::Params &e : in.exames)
            arriving.insert(e.value(u"C_EXAME"_s).toString());
        // Exams the requisition no longer has lose their result lines and texts. E.g. lines typed
        // for A and B, file with B and C: A's lines go, B's stay, C gets new lines from define.
        for (const QString &gone : typed - arriving) {
            const data::Params byExam{{u"vcodigoInt"_s, code}, {u"vexame"_s, gone}};
            tx.exec(u"delete from Result where codigo_int = :vcodigoInt and c_exame = :vexame"_s, byExam);
            tx.exec(u"delete from texto where codigo_int = :vcodigoInt and c_exame = :vexame"_s, byExam);
        }
        // The old copy's paciente and resultdia rows are removed outright; the result rows of
        // exams still present are not, which is how typed results survive.
        tx.exec(u"delete from PACIENTE where codigo_int = :vcodigoInt "_s, byCode);
        tx.exec(u"delete from Resultdia where codigo_int = :vcodigoInt "_s, byCode);
        insertRow(tx, u"paciente"_s, in.paciente);
        const QString lab = in.paciente.value(u"LAB"_s).toString();
        log += u"NOME........: "_s + in.text.value(u"nome"_s) + u"\nCODNET......: "_s + in.text.value(u"codnet"_s)
               + u"\nCODIGO INT..: "_s + code + u"\n"_s + QString(89, u'=') + u"\n"_s;
        for (qsizetype i = 0; i < in.exames.size(); ++i) {
            data::Params exam = in.exames.at(i);
            const QString cExame = exam.value(u"C_EXAME"_s).toString();
            log += u"COD EXAME...: "_s + cExame + u"\nDESCRICAO...: "_s + in.examText.at(i).value(u"descricao"_s)
                   + u"\nCODIGO INT..: "_s + code + u"\n"_s + QString(86, u'-') + u"\n"_s;
            // Each exam takes the requisition's LAB, then the catalog columns, then empty strings
            // for the columns the file does not carry.
            exam.insert(u"LAB"_s, lab);
            const data::Rows catalog = tx.query(u"Select * from exame where c_exame = :vexame"_s, {{u"vexame"_s, cExame}});
            for (const QString &column : kCatalogColumns)
                exam.insert(column, catalog.isEmpty() ? QVariant() : catalog.value(0, column));
            for (const char *empty : {"PESO", "ALTURA", "VOLUME", "TEMPOD", "MATERIALXML", "GESTACIONAL"})
                exam.insert(QLatin1String(empty), QString());
            insertRow(tx, u"resultdia"_s, exam);
            // An exam with typed lines keeps them and gets no new lines from define.
            if (typed.contains(cExame)) {
                log += u"RESULTADOS JÁ LANÇADOS NA CENTRAL MANTIDOS\n"_s;
                // Logged through the transaction, alongside the data changes.
                session::ActivityLog(tx).append(entry(u"Manteve resultados lançados: "_s + cExame, code,
                                                      in.text.value(u"nome"_s)));
                continue;
            }
            const data::Rows definitions = tx.query(
                u"Select * from define where c_exame = :vexame order by c_exame, controle"_s, {{u"vexame"_s, cExame}});
            for (int d = 0; d < definitions.size(); ++d) {
                // DATA of every new line is the requisition's D_CADASTRO, and LAB is left empty.
                data::Params line{{u"CODIGO_INT"_s, code},
                                  {u"PACIENTE"_s, exam.value(u"PACIENTE"_s)},
                                  {u"C_EXAME"_s, cExame},
                                  {u"EXTENSO"_s, exam.value(u"DESCRICAO"_s)},
                                  {u"LAB"_s, QString()},
                                  {u"DATA"_s, in.paciente.value(u"D_CADASTRO"_s)}};
                for (const QString &column : kDefinitionColumns)
                    line.insert(column, definitions.value(d, column));
                insertRow(tx, u"result"_s, line);
            }
        }
        // lastLab ends as the LAB of the last requisition in the file.
        lastLab = lab;
    }
    // The post's patient counter follows the highest number received from it.
    if (!lastLab.isEmpty()) {
        // Read inside the transaction, so it also sees the rows just inserted. E.g. highest
        // C_PACIENTE 1203 sets co_pacient to 1204; a non-numeric value converts to 0 and gives 1.
        const data::Rows highest = tx.query(
            u"select first 1 c_paciente from paciente where lab = :vposto2 and c_paciente is not null order by c_paciente desc"_s,
            {{u"vposto2"_s, lastLab}});
        if (!highest.isEmpty())
            tx.exec(u"update posto set co_pacient = :vnumero where co_posto = :vposto2"_s,
                    {{u"vnumero"_s, highest.text(0, u"C_PACIENTE"_s).toLongLong() + 1}, {u"vposto2"_s, lastLab}});
    }
    tx.commit();
    return log;
}

QString PostExchange::receiveResults(const QString &post, const QString &postName) const
{
    session::ActivityLog(m_db).append(entry(u"Recebeu as requisições do posto: "_s + postName));
    QStringList order;
    // order keeps the codes in first-appearance order, which the hash does not; byRequisition
    // groups the lines under each code.
    QHash<QString, QList<data::Params>> byRequisition;
    for (const ExchangeRecord &r : PostDocuments::readResults(resultFile(post))) {
        const QString code = r.value(u"codigoint"_s);
        if (!byRequisition.contains(code))
            order.append(code);
        byRequisition[code].append(valuesOf(r, PostDocuments::resultFields(), kResultColumns));
    }
    QString log = u"\n[Dados do pacientes]\n"_s;
    data::Transaction tx(m_db);
    for (const QString &code : order) {
        // The central's lines are the requisition's lines now: all of them, in place of ours.
        tx.exec(u"delete from result where codigo_int = :vcodigoint"_s, {{u"vcodigoint"_s, code}});
        for (const data::Params &line : byRequisition.value(code))
            insertRow(tx, u"result"_s, line);
        // E.g. three lines received for a code log it with "(3 linhas)".
        log += u"CODIGO INT..: "_s + code + u" (%1 linhas)\n"_s.arg(byRequisition.value(code).size());
    }
    tx.commit();
    return log;
}

} // namespace network
