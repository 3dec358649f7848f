// exchange_bench: the support laboratories' exchange on a large laboratory.
//
//     build/bench/exchange_bench [requisitions=1000000]
//
// Seeds (or reuses, bench/seed) a laboratory of that many requisitions, gives 10,000
// result lines the four laboratories' line keys, writes for each laboratory a result file
// of 10,000 returned values in its own format and imports it; then marks 2,000
// requisitions pending for every laboratory and writes each order file. Prints the time of
// each operation beside a bare QXmlStreamReader pass over the same file, and last
// "ratio R": the worst import time divided by its bare-reader pass.
//
// The import and the export change the laboratory (values, keys and sent marks): point
// KESTROVA_BENCH_DIR at a copy when the seeded laboratory is shared.

#include "ReceptionSeed.h"

#include "exchange/SupportLabService.h"

#include "common/SilentDialogs.h"
#include "data/Db.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace exchange;

namespace {

// kValues is the number of returned values in each laboratory's file. kPending is the number of
// requisitions marked for the order files.
constexpr int kValues = 10000;
constexpr int kPending = 2000;

// A Line is one result line: its requisition, its exam, and the key it carries at all four
// laboratories.
struct Line
{
    QString codigoInt;
    QString cExame;
    QString key;
};

// 10,000 result lines of the newest requisitions, each given the same key at the four
// laboratories ("L" and its place within its exam), and the catalog's laboratory codes.
QList<Line> prepareLines(data::Db &db)
{
    // Every catalog exam gets codes prefixed with 'A' and 'D'. resultFile writes the same
    // prefixes, so the import can match the exams.
    db.exec(QStringLiteral("update exame set codalvaro = 'A' || c_exame, coddb = 'D' || c_exame"));
    // Only the newest 3000 requisitions are scanned. If they hold fewer than kValues result lines,
    // the files carry fewer values.
    const data::Rows reqs = db.query(QStringLiteral("select first 3000 codigo_int from paciente order by codigo_int desc"));
    QList<Line> lines;
    data::Transaction tx(db);
    for (int r = 0; r < reqs.size() && lines.size() < kValues; ++r) {
        const QString code = reqs.text(r, QStringLiteral("CODIGO_INT"));
        const data::Rows rows = tx.query(QStringLiteral("select id, c_exame from result where codigo_int = :c order by c_exame, controle"),
                                         {{QStringLiteral("c"), code}});
        // The counter restarts for each exam in a requisition. An exam with three lines, ordered
        // by controle, gets the keys L1, L2 and L3.
        QHash<QString, int> perExam;
        for (int i = 0; i < rows.size() && lines.size() < kValues; ++i) {
            const QString exam = rows.text(i, QStringLiteral("C_EXAME"));
            const QString key = QStringLiteral("L%1").arg(++perExam[exam]);
            // The same key goes into all four laboratories' columns, so one list of lines serves
            // every file.
            tx.exec(QStringLiteral("update result set alvaro = :k, db = :k, pardini = :k, camilo = :k where id = :id"),
                    {{QStringLiteral("k"), key}, {QStringLiteral("id"), rows.value(i, QStringLiteral("ID"))}});
            lines.append({code, exam, key});
        }
    }
    tx.commit();
    return lines;
}

// A result file of the laboratory holding one value per line, grouped by requisition and exam.
QByteArray resultFile(SupportLab lab, const QList<Line> &lines)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("resultados"));
    // For Db, an extra ListaResultados wraps everything. writeEndDocument closes it along with any
    // other open element.
    if (lab == SupportLab::Db)
        w.writeStartElement(QStringLiteral("ListaResultados"));
    for (int i = 0; i < lines.size(); ++i) {
        const Line &l = lines.at(i);
        // Both flags assume the lines are grouped by requisition, which holds because prepareLines
        // appends them one requisition at a time.
        const bool newReq = i == 0 || lines.at(i - 1).codigoInt != l.codigoInt;
        const bool lastOfReq = i + 1 == lines.size() || lines.at(i + 1).codigoInt != l.codigoInt;
        // Values run from 50,5 to 199,5 with a decimal comma. For example, i = 160 gives "60,5".
        const QString value = QString::number(50 + i % 150) + QStringLiteral(",5");
        switch (lab) {
        // Alvaro and Camilo get the same layout, and both use the 'A' exam code.
        case SupportLab::Alvaro:
        case SupportLab::Camilo:
            if (newReq) {
                w.writeStartElement(QStringLiteral("solicitacao"));
                w.writeAttribute(QStringLiteral("codigo_lis"), l.codigoInt);
            }
            w.writeStartElement(QStringLiteral("exame"));
            w.writeAttribute(QStringLiteral("codigo"), QStringLiteral("A") + l.cExame);
            w.writeAttribute(QStringLiteral("metodo"), QStringLiteral("Automação"));
            w.writeEmptyElement(QStringLiteral("resultado"));
            w.writeAttribute(QStringLiteral("linharesultado"), l.key);
            w.writeAttribute(QStringLiteral("resultado"), value);
            w.writeAttribute(QStringLiteral("id_lis"), l.cExame);
            // This closes `exame`. `resultado` was written as an empty element, so it needs no
            // end.
            w.writeEndElement();
            break;
        case SupportLab::Db:
            if (newReq) {
                w.writeStartElement(QStringLiteral("ct_Resultado_v1"));
                w.writeTextElement(QStringLiteral("NumeroAtendimentoApoiado"), l.codigoInt);
                w.writeStartElement(QStringLiteral("ListaResultadoProcedimentos"));
            }
            w.writeStartElement(QStringLiteral("ct_ResultadoProcedimentos_v1"));
            w.writeTextElement(QStringLiteral("CodigoExameDB"), QStringLiteral("D") + l.cExame);
            w.writeStartElement(QStringLiteral("ListaResultadoTexto"));
            w.writeStartElement(QStringLiteral("ct_ResultadoTexto_v1"));
            w.writeTextElement(QStringLiteral("ValorResultado"), value);
            w.writeTextElement(QStringLiteral("CodigoParametroDB"), l.key);
            w.writeEndElement();
            w.writeEndElement();
            w.writeEndElement();
            // On the requisition's last line this closes ListaResultadoProcedimentos. The shared
            // check below then closes ct_Resultado_v1.
            if (lastOfReq)
                w.writeEndElement();
            break;
        case SupportLab::Pardini:
            if (newReq) {
                w.writeStartElement(QStringLiteral("Pedido"));
                w.writeTextElement(QStringLiteral("CodPedLab"), l.codigoInt);
            }
            w.writeStartElement(QStringLiteral("SuperExame"));
            w.writeTextElement(QStringLiteral("CodExmLab"), l.cExame);
            w.writeStartElement(QStringLiteral("Exame"));
            w.writeStartElement(QStringLiteral("ItemDeExame"));
            w.writeAttribute(QStringLiteral("idItemDeExame"), l.key);
            w.writeStartElement(QStringLiteral("Resultado"));
            w.writeStartElement(QStringLiteral("Conteudo"));
            w.writeTextElement(QStringLiteral("Valor"), value);
            // Valor is already closed by writeTextElement. The five ends close Conteudo,
            // Resultado, ItemDeExame, Exame and SuperExame.
            for (int e = 0; e < 5; ++e)
                w.writeEndElement();
            break;
        }
        // This closes the requisition element opened for the format: solicitacao, ct_Resultado_v1
        // or Pedido.
        if (lastOfReq)
            w.writeEndElement();
    }
    w.writeEndDocument();
    return bytes;
}

// The baseline only tokenizes the bytes, with no matching or storing, so the import time can be
// read against pure XML parsing cost.
double bareReaderMs(const QByteArray &bytes)
{
    QElapsedTimer t;
    t.start();
    QXmlStreamReader reader(bytes);
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    // A malformed or empty file stops the run, so a ratio is never computed against a failed
    // parse.
    if (reader.hasError() || tokens == 0)
        qFatal("bare reader: %s", qPrintable(reader.errorString()));
    // Nanoseconds are converted to fractional milliseconds, because a bare pass can take well
    // under one millisecond.
    return t.nsecsElapsed() / 1e6;
}

void markPending(data::Db &db)
{
    // Ascending order picks the oldest requisitions, apart from the newest ones whose lines the
    // imports just changed.
    const data::Rows reqs = db.query(QStringLiteral("select first %1 codigo_int from paciente order by codigo_int").arg(kPending));
    data::Transaction tx(db);
    for (int r = 0; r < reqs.size(); ++r) {
        const data::Params p{{QStringLiteral("c"), reqs.text(r, QStringLiteral("CODIGO_INT"))}};
        // Each requisition is marked for all four laboratories and flagged as not yet sent.
        tx.exec(QStringLiteral("update paciente set labalvaro = 'SIM', envalvaro = 'NÃO', labdb = 'SIM', envdb = 'NÃO', "
                               "labpardini = 'SIM', envpardini = 'NÃO', labcamilo = 'SIM', envcamilo = 'NÃO' where codigo_int = :c"),
                p);
        // The requisition's exams are flagged for every laboratory, with SORO as the material for
        // Alvaro and Camilo.
        tx.exec(QStringLiteral("update resultdia set alvaro = 'SIM', db = 'SIM', pardini = 'SIM', camilo = 'SIM', curva = 'N', "
                               "matalvaro = 'SORO', matcamilo = 'SORO' where codigo_int = :c"),
                p);
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int requisitions = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTextStream out(stdout);
    data::ConnectionSettings settings;
    // The database in the default folder is reused when it already exists, and seeded first
    // otherwise.
    settings.database = bench::ReceptionSeed::database(bench::ReceptionSeed::defaultFolder(), requisitions, out);
    data::Db db(settings);
    common::SilentDialogs dialogs(true);
    session::Session session(db, dialogs);
    session.setUser(QStringLiteral("ANA"), QStringLiteral("ANA"));
    session.loadLaboratory();
    session.loadRights();
    // The exchange folders live under a temporary root, so the written files are removed when the
    // program exits.
    QTemporaryDir root;
    const ExchangeFolders folders(root.path());
    SupportLabService service(session, folders);

    // The keys are written once, before the loop, so all four files refer to the same database
    // lines.
    const QList<Line> lines = prepareLines(db);
    out << "laboratory of " << requisitions << " requisitions, " << lines.size() << " returned values per file\n";
    out << "operation: ms (bare QXmlStreamReader pass over the same file: ms)\n";
    double worstRatio = 0;
    for (SupportLab lab : allSupportLabs()) {
        const QByteArray bytes = resultFile(lab, lines);
        // The result file's folder is created before writing, because the temporary root starts
        // empty.
        QDir().mkpath(QFileInfo(folders.resultFile(lab)).absolutePath());
        QFile f(folders.resultFile(lab));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the result file");
        f.close();
        // The bare pass runs on the same bytes before the import reads the file.
        const double bare = bareReaderMs(bytes);
        QElapsedTimer t;
        t.start();
        const ImportOutcome imported = service.importResults(lab);
        const double ms = t.nsecsElapsed() / 1e6;
        out << "import " << displayName(lab) << " (" << imported.stored << " stored, " << imported.released << " released, "
            << imported.unmatched << " unmatched): " << QString::number(ms, 'f', 0) << " (" << QString::number(bare, 'f', 1) << ")\n";
        out.flush();
        // The worst ratio across the laboratories is kept. For example, a 900 ms import against a
        // 6 ms bare pass gives 150.
        worstRatio = qMax(worstRatio, ms / bare);
    }
    // Pending marks are set only after the imports, so the exports see exactly the kPending marked
    // requisitions.
    markPending(db);
    for (SupportLab lab : allSupportLabs()) {
        QElapsedTimer t;
        t.start();
        const ExportOutcome sent = service.exportOrders(lab);
        const double ms = t.nsecsElapsed() / 1e6;
        out << "order file " << displayName(lab) << " (" << sent.requisitions << " requisitions, " << sent.text.size() / 1024
            << " KB): " << QString::number(ms, 'f', 0) << " (" << QString::number(bareReaderMs(sent.text.toLatin1()), 'f', 1) << ")\n";
        out.flush();
    }
    // The worst import-to-bare ratio is printed last.
    out << "ratio " << QString::number(worstRatio, 'f', 1) << "\n";
    return 0;
}
