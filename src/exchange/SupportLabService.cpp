/*
 * Runs the export of pending requisitions to a support laboratory and the import of its result
 * file. Each runs inside exclusiveWrite's retry, with one transaction per attempt. Per-laboratory
 * work goes to the writer and reader classes through the switches below. The import parses and
 * checks the whole file first. It then stages the values in SCAMILO, walks them in requisition
 * order through one ResultLineWriter, flushes it and commits. The export locks each pending
 * requisition, rechecks it, writes the file, marks the requisitions and commits; it removes the
 * file if the marking or the commit fails.
 */
#include "exchange/SupportLabService.h"

#include "exchange/AlvaroOrderWriter.h"
#include "exchange/AlvaroResultReader.h"
#include "exchange/CamiloOrderWriter.h"
#include "exchange/CamiloResultReader.h"
#include "exchange/DbOrderWriter.h"
#include "exchange/DbResultReader.h"
#include "exchange/ExchangeFile.h"
#include "exchange/OrderBatch.h"
#include "exchange/PardiniOrderWriter.h"
#include "exchange/PardiniResultReader.h"
#include "exchange/ResultLineWriter.h"
#include "exchange/XmlTree.h"

#include "common/Latin1.h"
#include "common/UserError.h"
#include "data/ConflictRetry.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace exchange {

namespace {

// These are the values of PACIENTE's LAB{L} and ENV{L} flags. kNao has a non-ASCII letter, so it
// is passed as a parameter and never spliced into the SQL.
const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");

QString examQuery(SupportLab lab)
{
    switch (lab) {
    case SupportLab::Alvaro: return AlvaroOrderWriter::examQuery();
    case SupportLab::Db: return DbOrderWriter::examQuery();
    case SupportLab::Pardini: return PardiniOrderWriter::examQuery();
    case SupportLab::Camilo: return CamiloOrderWriter::examQuery();
    }
    return {};
}

// The whole text is refused when any character falls outside Latin-1, so no character is replaced
// silently on conversion. The thrown message names what, not the text.
QByteArray latin1Bytes(const QString &text, const QString &what)
{
    if (common::firstNonLatin1(text) >= 0)
        throw common::TextError(SupportLabService::notLatin1(what));
    return text.toLatin1();
}

// Sizes of the columns a returned value goes into; a value that does not fit refuses the
// file instead of being cut silently or failing halfway in the server's words.
void checkValue(const StagedValue &v)
{
    // The keys have hard limits: a requisition longer than 20 characters or a value longer than 80
    // refuses the file. The message quotes at most the first 100 characters of the offending
    // value.
    const struct { const QString *text; const char *what; int max; } fields[] = {
        {&v.codigoInt, "requisição", 20}, {&v.resultado, "resultado", 80}};
    for (const auto &f : fields)
        if (f.text->size() > f.max)
            throw common::TextError(SupportLabService::tooLong(QString::fromLatin1(f.what), f.max, *f.text));
    // Every field, informative ones included, must be Latin-1; here the message quotes the
    // offending text itself.
    for (const QString *t : {&v.codigoInt, &v.paciente, &v.cexame, &v.metodo, &v.linha, &v.resultado})
        if (common::firstNonLatin1(*t) >= 0)
            throw common::TextError(SupportLabService::notLatin1(*t));
}

// Appends the values to SCAMILO, many rows per statement: ten thousand single inserts
// cost more than reading the file. The informative columns are cut to their size; the
// keys were checked before.
void stage(data::Transaction &tx, const std::vector<StagedValue> &values)
{
    constexpr size_t kRowsPerStatement = 50;
    // The values go in blocks of 50. For example, 120 values make three inserts of 50, 50 and 20
    // rows. Parameter names restart at c0 in each block, because each block is its own statement.
    for (size_t first = 0; first < values.size(); first += kRowsPerStatement) {
        const size_t count = std::min(kRowsPerStatement, values.size() - first);
        QStringList selects;
        data::Params params;
        for (size_t i = 0; i < count; ++i) {
            const StagedValue &v = values[first + i];
            const QString n = QString::number(i);
            // Each row is a one-row select from rdb$database, and the rows are joined by union all
            // into one insert. The casts give every parameter a type and size the server can use.
            selects << QStringLiteral("select cast(:c%1 as varchar(20)), cast(:p%1 as varchar(10)), cast(:e%1 as varchar(10)), "
                                     "cast(:m%1 as varchar(200)), cast(:l%1 as varchar(5)), cast(:r%1 as varchar(200)) "
                                     "from rdb$database")
                           .arg(n);
            params.insert(QStringLiteral("c") + n, v.codigoInt);
            // Only the requisition is passed uncut, because checkValue already held it to 20
            // characters, its cast size.
            params.insert(QStringLiteral("p") + n, v.paciente.left(10));
            params.insert(QStringLiteral("e") + n, v.cexame.left(10));
            params.insert(QStringLiteral("m") + n, v.metodo.left(200));
            params.insert(QStringLiteral("l") + n, v.linha.left(5));
            params.insert(QStringLiteral("r") + n, v.resultado.left(200));
        }
        tx.exec(QStringLiteral("insert into scamilo (codigo_int, paciente, cexame, metodo, linha, resultado) ")
                    + selects.join(QStringLiteral(" union all ")),
                params);
    }
}

} // namespace

data::ConflictRetry exclusiveWrite()
{
    data::ConflictRetry retry;
    // A row that stays busy becomes a Refusal with a message for the user, instead of the database
    // error.
    retry.busy = [](const data::DbError &) -> data::DbError {
        throw common::Refusal(QStringLiteral("Outra estação de trabalho está gravando estas requisições neste momento. "
                                             "Aguarde alguns segundos e tente novamente."));
    };
    return retry;
}

QString SupportLabService::notLatin1(const QString &what)
{
    return QStringLiteral("O texto \"%1\" tem caracteres que o arquivo e o banco de dados não aceitam (ISO-8859-1). "
                          "Nada foi alterado.")
        .arg(what);
}

QString SupportLabService::tooLong(const QString &what, int max, const QString &value)
{
    return QStringLiteral("O arquivo traz um valor de %1 com mais de %2 caracteres: \"%3\". Nada foi alterado.")
        .arg(what)
        .arg(max)
        .arg(value.left(100));
}

QString SupportLabService::skippedReleased(const QString &codigoInt, const QString &cExame, const QString &value)
{
    return QStringLiteral("Não gravado (exame já liberado): %1, %2, %3").arg(codigoInt, cExame, value);
}

QString SupportLabService::orderText(SupportLab lab, const OrderBatch &batch)
{
    switch (lab) {
    // Only Álvaro's and São Camilo's documents get the ISO-8859-1 declaration in front. DB's and
    // Pardini's text is used as their writers return it.
    case SupportLab::Alvaro: return declaration() + AlvaroOrderWriter::write(batch);
    case SupportLab::Db: return DbOrderWriter::write(batch);
    case SupportLab::Pardini: return PardiniOrderWriter::write(batch);
    case SupportLab::Camilo: return declaration() + CamiloOrderWriter::write(batch);
    }
    return {};
}

ReturnedResults SupportLabService::readResults(SupportLab lab, const XmlElement &root)
{
    switch (lab) {
    case SupportLab::Alvaro: return AlvaroResultReader::read(root);
    case SupportLab::Db: return DbResultReader::read(root);
    case SupportLab::Pardini: return PardiniResultReader::read(root);
    case SupportLab::Camilo: return CamiloResultReader::read(root);
    }
    return {};
}

ExportOutcome SupportLabService::exportOrders(SupportLab lab, const QDateTime &now)
{
    m_session.requireRight(QStringLiteral("RESULTADO"));
    const QString suffix = columnSuffix(lab);
    // The folder is created before any transaction, so a retry does not repeat this step.
    const QString folder = m_folders.orderFolder(lab);
    ExchangeFolders::ensure(folder);

    OrderBatch batch;
    batch.laboratory = m_session.laboratoryRecord().record(0);
    batch.now = now;
    // The stem is fixed once for all attempts, because now does not change between them.
    batch.stem = fileStem(lab, m_session.lab(QStringLiteral("CODNET")), now);

    ExportOutcome out;
    // Another workstation exporting (or writing a requisition) at the same moment holds
    // rows this one locks: the export starts over once it is done, and then finds those
    // requisitions sent.
    exclusiveWrite().run(m_session.db(), [&] {
        // The body may run more than once, so the batch from a failed attempt is dropped.
        batch.requisitions.clear();
        data::Transaction tx(m_session.db());
        // Sorted here rather than by the query: ordering by CODIGO_INT would make the server
        // walk that index over every requisition instead of the few pending ones.
        const data::Rows pending =
            tx.query(QStringLiteral("Select codigo_int from paciente where lab%1 = :vsim and env%1 = :vnao").arg(suffix.toLower()),
                     {{QStringLiteral("vsim"), kSim}, {QStringLiteral("vnao"), kNao}});
        QStringList codes;
        for (int i = 0; i < pending.size(); ++i)
            codes << pending.text(i, QStringLiteral("CODIGO_INT"));
        // Locks are taken in code order, the same order the import uses, so two workstations reach
        // shared requisitions in the same sequence.
        codes.sort();
        for (const QString &code : std::as_const(codes)) {
            // Decided under the lock: another workstation may have sent it meanwhile.
            OrderRequisition r{data::RequisitionWrite::lockIn(tx, code), {}};
            if (textOf(r.paciente, qPrintable(QStringLiteral("LAB") + suffix)) != kSim
                || textOf(r.paciente, qPrintable(QStringLiteral("ENV") + suffix)) != kNao)
                continue;
            // A requisition with no exams from the laboratory's query is still added to the batch,
            // then sent and marked.
            const data::Rows exams = tx.query(examQuery(lab), {{QStringLiteral("vcodigoint"), code}, {QStringLiteral("vsim"), kSim}});
            for (int e = 0; e < exams.size(); ++e)
                r.exams.append(exams.record(e));
            batch.requisitions.append(r);
        }

        out.text = orderText(lab, batch);
        // A non-Latin-1 character anywhere in the document throws here, before any mark, so no
        // requisition changes.
        out.path = ExchangeFile::writeNew(folder, batch.stem, latin1Bytes(out.text, QStringLiteral("pedido")));
        try {
            // Only the requisitions in the batch are marked sent, matched by their CODIGO_INT.
            for (const OrderRequisition &r : batch.requisitions)
                tx.exec(QStringLiteral("update paciente set env%1 = :vsim where codigo_int = :vcodigoint").arg(suffix.toLower()),
                        {{QStringLiteral("vsim"), kSim}, {QStringLiteral("vcodigoint"), textOf(r.paciente, "CODIGO_INT")}});
            tx.commit();
        } catch (...) {
            // The file is deleted before the error goes on, so a failed mark or commit never
            // leaves a file for requisitions still pending.
            QFile::remove(out.path); // nothing marked: the file must not travel either
            throw;
        }
    });
    // The count comes from the attempt that succeeded, because each retry rebuilds the batch.
    out.requisitions = int(batch.requisitions.size());
    return out;
}

ImportOutcome SupportLabService::importResults(SupportLab lab)
{
    m_session.requireRight(QStringLiteral("RESULTADO"));
    // Reading, parsing and checkValue all happen outside the retry and the transaction. A bad file
    // throws before the database is touched, and a retry does not read the file again.
    const ReturnedResults returned = readResults(lab, XmlTree::readFile(m_folders.resultFile(lab)));
    for (const StagedValue &v : returned.values)
        checkValue(v);

    ImportOutcome out;
    exclusiveWrite().run(m_session.db(), [&] {
        // Counts and log start empty on every attempt, so a retried import does not count values
        // twice.
        out = ImportOutcome{};
        if (lab != SupportLab::Db)
            out.log << dashes(65) << dashes(65);
        out.log << returned.log;
        // For São Camilo the separators and the reader's log are dropped. Its log keeps only the
        // skipped lines and stored lines added below.
        if (lab == SupportLab::Camilo)
            out.log.clear(); // São Camilo's screen shows only the matched lines

        data::Transaction tx(m_session.db());
        // SCAMILO is emptied first, so after the commit it holds only this file's values, the
        // unmatched ones included.
        tx.exec(QStringLiteral("delete from scamilo"));
        stage(tx, returned.values);

        // Requisitions in code order (each locked once, in the same order on every
        // workstation); a requisition's values keep the file's order, so the last of two
        // values for one line is the one that stays.
        std::vector<const StagedValue *> order;
        for (const StagedValue &v : returned.values)
            order.push_back(&v);
        // The codes compare as text, so "10" sorts before "9". stable_sort keeps file order within
        // a requisition, which lets a later value for the same line overwrite an earlier one in
        // the writer.
        std::stable_sort(order.begin(), order.end(), [](const StagedValue *a, const StagedValue *b) { return a->codigoInt < b->codigoInt; });

        QHash<QString, QString> examByCode; // the laboratory's exam code -> ours (Álvaro, DB)
        // Pardini's and São Camilo's codes are already ours. For Álvaro and DB the code is looked
        // up in EXAME's COD{L} column, and the lowest C_EXAME wins when several match. The answer,
        // found or not, is cached, so each code costs one query per attempt.
        auto ourExam = [&](const QString &code) -> QString {
            if (lab == SupportLab::Pardini || lab == SupportLab::Camilo)
                return code;
            auto it = examByCode.find(code);
            if (it == examByCode.end()) {
                const QVariant found = tx.scalar(
                    QStringLiteral("select c_exame from exame where cod%1 = :vexame order by c_exame").arg(columnSuffix(lab).toLower()),
                    {{QStringLiteral("vexame"), code}});
                it = examByCode.insert(code, data::Rows::textOf(found));
            }
            return *it;
        };

        ResultLineWriter lines(tx, columnSuffix(lab));
        for (const StagedValue *v : order) {
            const QString cExame = ourExam(v->cexame);
            // The writer locks a requisition the first time one of its values arrives, so the
            // sorted order here is the lock order.
            const ResultLineWriter::Result r = lines.store(v->codigoInt, cExame, v->linha, v->resultado);
            if (r.outcome == ResultLineWriter::Outcome::Unmatched) {
                ++out.unmatched;
                continue;
            }
            if (r.outcome == ResultLineWriter::Outcome::Released) {
                ++out.released;
                out.log << skippedReleased(v->codigoInt, cExame, v->resultado);
                continue;
            }
            ++out.stored;
            // Only Álvaro's and São Camilo's logs list stored values. The line shows RESULTADO,
            // RESULTADO1 and INTERFACE as they were before the new value.
            if (lab == SupportLab::Alvaro || lab == SupportLab::Camilo)
                out.log << QStringLiteral("Resultado: ") + v->codigoInt + QStringLiteral(", ") + cExame + QStringLiteral(", ")
                               + data::Rows::textOf(r.line.value(QStringLiteral("RESULTADO"))) + QStringLiteral(", ")
                               + data::Rows::textOf(r.line.value(QStringLiteral("RESULTADO1"))) + QStringLiteral(", ")
                               + data::Rows::textOf(r.line.value(QStringLiteral("INTERFACE")));
        }
        // Stored values exist only in the writer until flush runs, so it must come before the
        // commit.
        lines.flush();
        // The exams whose results arrived, matched or not (their requisitions are locked above).
        if (lab == SupportLab::Pardini) {
            QSet<QPair<QString, QString>> marked;
            for (const StagedValue *v : order) {
                const QPair<QString, QString> exam{v->codigoInt, v->cexame};
                if (marked.contains(exam))
                    continue;
                marked.insert(exam);
                tx.exec(QStringLiteral("update resultdia set obs = '.' where codigo_int = :vcodigoint and c_exame = :vexame"),
                        {{QStringLiteral("vcodigoint"), v->codigoInt}, {QStringLiteral("vexame"), v->cexame}});
            }
        }
        tx.commit();
    });
    return out;
}

} // namespace exchange
