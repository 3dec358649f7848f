/*
 * Runs both directions of the analysers' exchange. sendWorkList reads the waiting requisitions,
 * locks each one and builds its sample identifiers. It then writes interface.xml through
 * WorkListWriter and marks those requisitions sent, all in one transaction. receiveResults empties
 * RESULTADOINT and imports each .xml file in name order through importFile. importFile stages
 * every value, stores it in RESULT through ResultLineWriter, and then moves the file to
 * processados. Both jobs need the MAPAS right and run inside exclusiveWrite().run, whose lambdas
 * reset their outputs first so that a repeated run starts clean.
 */
#include "exchange/InstrumentService.h"

#include "exchange/ExchangeFile.h"
#include "exchange/OrderBatch.h"
#include "exchange/ResultLineWriter.h"
#include "exchange/ReturnedResults.h"
#include "exchange/SupportLabService.h"

#include "common/Latin1.h"
#include "common/UserError.h"
#include "data/ConflictRetry.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

#include <QDir>

namespace exchange {

namespace {

const QString kMapsRight = QStringLiteral("MAPAS");

// RESULTADOINT's column sizes: a value that does not fit refuses its file.
void checkSizes(const InstrumentValue &v, const QString &codigoInt)
{
    // Each field is checked against its column size and for Latin-1. Either failure throws, which
    // stops the current file's import before its commit.
    const struct { const QString *text; const char *what; int max; } fields[] = {
        {&v.amostra, "amostra", 30}, {&v.codExame, "exame", 30}, {&v.codigo, "parâmetro", 20}, {&v.valor, "valor", 30},
        {&codigoInt, "requisição", 20}};
    for (const auto &f : fields) {
        if (f.text->size() > f.max)
            throw common::TextError(SupportLabService::tooLong(QString::fromUtf8(f.what), f.max, *f.text));
        if (common::firstNonLatin1(*f.text) >= 0)
            throw common::TextError(SupportLabService::notLatin1(*f.text));
    }
}

} // namespace

int InstrumentService::sampleNumberOf(const QString &sampleId)
{
    // Position 13 is index 12: "1234567890123" gives 3, while a shorter identifier or a non-digit
    // there gives 0.
    const QChar c = sampleId.size() >= 13 ? sampleId.at(12) : QChar();
    return c.isDigit() ? c.digitValue() : 0;
}

data::Rows InstrumentService::waiting()
{
    // Uses the same filter and order as the work list, but returns the whole PACIENTE row.
    return m_session.db().query(QStringLiteral("Select * from paciente where interfc = 'S' order by nome"));
}

WorkListOutcome InstrumentService::sendWorkList()
{
    m_session.requireRight(kMapsRight);
    const QString path = m_folders.workListFile();
    QList<WorkListPatient> patients;
    WorkListOutcome out;
    // Clears out and patients so that a repeated run of the lambda does not keep samples from an
    // earlier attempt.
    exclusiveWrite().run(m_session.db(), [&] {
        out = WorkListOutcome{};
        patients.clear();
        data::Transaction tx(m_session.db());
        const data::Rows list = tx.query(QStringLiteral("Select codigo_int from paciente where interfc = 'S' order by nome"));
        for (int i = 0; i < list.size(); ++i) {
            const QString code = list.text(i, QStringLiteral("CODIGO_INT"));
            // INTERFC is checked again on the row lockIn returns, not on the earlier list, so a
            // requisition already sent is skipped.
            WorkListPatient patient{data::RequisitionWrite::lockIn(tx, code), {}};
            if (textOf(patient.paciente, "INTERFC") != u"S") // sent by another workstation meanwhile
                continue;
            const data::Rows exams = tx.query(WorkListWriter::examQuery(), {{QStringLiteral("vpac"), code}});
            for (int e = 0; e < exams.size(); ++e) {
                // AMOSTRA is the number of samples the exam needs; each gets its own identifier
                // with n counting from 1.
                const int count = exams.value(e, QStringLiteral("AMOSTRA")).toInt();
                for (int n = 1; n <= count; ++n) {
                    const QString id = WorkListWriter::sampleId(exams.value(e, QStringLiteral("CODPOSTO")).toInt(),
                                                                exams.text(e, QStringLiteral("C_PACIENTE")),
                                                                exams.value(e, QStringLiteral("CODNR")).toInt(), n);
                    // The analysers' results come back by position in the identifier: one
                    // that is not 13 characters long would land on another requisition.
                    if (id.size() != WorkListWriter::kSampleIdLength || n > 9) {
                        // A refused sample is only reported: its requisition is still listed and,
                        // like the others, set to INTERFC 'N'.
                        out.problems << QStringLiteral("Amostra %1 do exame %2 da requisição %3 não enviada: o identificador "
                                                       "deve ter 13 dígitos (posto e tubo de um dígito, até 9 amostras).")
                                            .arg(id, exams.text(e, QStringLiteral("C_EXAME")), code);
                        continue;
                    }
                    patient.samples.append({exams.text(e, QStringLiteral("C_EXAME")), id, exams.text(e, QStringLiteral("MATERIAL"))});
                }
            }
            patients.append(patient);
        }
        // Nobody waiting: the list already in the folder stays as it is, rather than being
        // replaced by an empty one reported as ready.
        if (patients.isEmpty())
            return;
        out.text = SupportLabService::declaration() + WorkListWriter::write(patients);
        // The whole text is checked because it is written with toLatin1, which cannot hold other
        // characters.
        if (common::firstNonLatin1(out.text) >= 0)
            throw common::TextError(SupportLabService::notLatin1(QStringLiteral("lista de trabalho")));
        ExchangeFolders::ensure(QFileInfo(path).absolutePath());
        // The file is replaced before the requisitions are marked, in the same transaction. If
        // replace throws, commit is never reached and they stay waiting.
        ExchangeFile::replace(path, out.text.toLatin1());
        for (const WorkListPatient &p : patients)
            tx.exec(QStringLiteral("update paciente set interfc = 'N' where codigo_int = :vcodigoint"),
                    {{QStringLiteral("vcodigoint"), textOf(p.paciente, "CODIGO_INT")}});
        tx.commit();
    });
    // path is reported even when no file was written; requisitions 0 tells that case apart.
    out.path = path;
    out.requisitions = int(patients.size());
    return out;
}

InstrumentImportOutcome InstrumentService::receiveResults()
{
    m_session.requireRight(kMapsRight);
    const QString folder = m_folders.instrumentResultFolder();
    ExchangeFolders::ensure(folder);
    // The staging table is emptied at the start of every import, outside any transaction, so the
    // rows left afterwards come from this run.
    m_session.db().exec(QStringLiteral("DELETE FROM resultadoint"));
    InstrumentImportOutcome out;
    // Files are applied in name order, so a later file's value for the same line overwrites an
    // earlier one's in RESULT.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = QDir(folder).filePath(name);
        out.log << QStringLiteral("Arquivo encontrado: ") + QDir::toNativeSeparators(path);
        try {
            importFile(path, out);
        } catch (const common::UserError &e) {
            ++out.failed;
            // The text gets an "Erro: " prefix unless it already has one. The file stays where it
            // is, and the loop goes on with the next file.
            out.log << (e.text().startsWith(u"Erro:") ? e.text() : QStringLiteral("Erro: ") + e.text()) << dashes(40);
        }
    }
    return out;
}

void InstrumentService::importFile(const QString &path, InstrumentImportOutcome &out)
{
    // Parsing happens before any transaction, so a malformed file or a bad sample throws without
    // touching the database.
    const std::vector<InstrumentValue> values = InstrumentResultReader::read(XmlTree::readFile(path));
    out.log << QStringLiteral("XML carregado com sucesso.") << dashes(40);

    QStringList fileLog;
    int stored = 0, released = 0;
    exclusiveWrite().run(m_session.db(), [&] {
        fileLog.clear();
        stored = released = 0;
        data::Transaction tx(m_session.db());
        // Caches the post per first digit of the sample, so each digit costs at most one query per
        // file. A digit with no POSTO row is used as the post itself.
        QHash<QString, QString> postOf; // first digit -> CO_POSTO
        ResultLineWriter lines(tx, QStringLiteral("INTERFACE"));
        for (const InstrumentValue &v : values) {
            const QString digit = v.amostra.left(1);
            if (!postOf.contains(digit)) {
                const QVariant post = tx.scalar(QStringLiteral("select co_posto from posto where codposto = :vposto"),
                                                {{QStringLiteral("vposto"), digit.toInt()}});
                postOf.insert(digit, post.isNull() ? digit : data::Rows::textOf(post));
            }
            const QString coPosto = postOf.value(digit);
            // For example, sample "1000012345602" with post "AB" names requisition "AB-0000123456"
            // and sample number 2.
            const QString codigoInt = requisitionOf(coPosto, v.amostra);
            checkSizes(v, codigoInt);
            // Every value is staged here, whether or not RESULT has a line for it.
            tx.exec(QStringLiteral("insert into resultadoint (amostra, codigo_int, co_posto, codexame, exame, valor, nramostra, interfc) "
                                   "values (:vamostra, :vcodigoint, :vcoposto, :vcodexame, :vexame, :vvalor, :vnr, :vinterfc)"),
                    {{QStringLiteral("vamostra"), v.amostra}, {QStringLiteral("vcodigoint"), codigoInt},
                     {QStringLiteral("vcoposto"), coPosto}, {QStringLiteral("vcodexame"), v.codExame},
                     {QStringLiteral("vexame"), v.codigo}, {QStringLiteral("vvalor"), v.valor},
                     {QStringLiteral("vnr"), sampleNumberOf(v.amostra)}, {QStringLiteral("vinterfc"), v.codigo}});
            // store only queues the value; nothing reaches RESULT until lines.flush just before
            // the commit.
            const ResultLineWriter::Result r = lines.store(codigoInt, v.codExame, v.codigo, v.valor);
            QString storedText;
            if (r.outcome == ResultLineWriter::Outcome::Stored) {
                ++stored;
                storedText = v.valor;
            } else if (r.outcome == ResultLineWriter::Outcome::Released) {
                ++released;
                fileLog << SupportLabService::skippedReleased(codigoInt, v.codExame, v.valor);
            }
            // A value with no matching line is logged with an empty stored value.
            fileLog << QStringLiteral("Amostra: ") + v.amostra + QStringLiteral(" | Exame: ") + v.codigo
                           + QStringLiteral(" | Valor XML: ") + v.valor + QStringLiteral(" | Valor gravado: ") + storedText;
        }
        lines.flush();
        tx.commit();
    });
    // Counters and log are added only after run returns, so a repeated lambda run is counted once
    // and a failed one not at all.
    out.log << fileLog;
    out.stored += stored;
    out.released += released;
    ++out.files;
    QString movedTo;
    // The move comes after the commit, so a refused file stays for the next import. If the move
    // fails, the values are already stored and the next import would apply them again, hence the
    // warning.
    if (ExchangeFile::moveInto(path, m_folders.processedFolder(), &movedTo))
        out.log << QStringLiteral("Arquivo movido para ") + QDir::toNativeSeparators(movedTo);
    else
        out.log << QStringLiteral("Aviso: não foi possível mover o arquivo %1 para a pasta de processados; "
                                  "retire-o da pasta antes da próxima importação.")
                       .arg(QDir::toNativeSeparators(path));
}

} // namespace exchange
