// Prints every stock, billing and statistics report of one month of a seeded laboratory
// (bench/seed: the demonstration catalog, requisitions as the reception leaves them) to
// PDF, reads each back with pdftotext and compares the count and the amount on the page
// with the database's own figures; the PDFs stay in the folder for looking at.
//
//   office_prints <folder> [requisitions]     (10000 by default; run with QT_QPA_PLATFORM=offscreen)
#include "ReceptionSeed.h"
#include "SeededSession.h"
#include "../tests/support/PdfText.h"

#include "office/BillingReports.h"

#include "common/Formats.h"
#include "data/Db.h"
#include "reports/ReportBuilder.h"
#include "reports/TemplateInstaller.h"
#include "reports/engine/PdfExport.h"
#include "session/Session.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

using office::BillingReports;
using Report = BillingReports::Report;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: office_prints <folder> [requisitions]\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const int size = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    const QString file = bench::ReceptionSeed::database(bench::ReceptionSeed::defaultFolder(), size, out);

    bench::SeededSession seeded(file);
    data::Db &db = seeded.db;
    session::Session &session = seeded.session;
    // The templates are read from the folder as a laboratory's would be; the seed is not changed.
    reports::installTemplates({folder});
    const auto templateIn = [&](Report r) { return QDir(folder).filePath(BillingReports::templateFile(r)); };

    const data::Rows plan = db.query(QStringLiteral("select c_conv, d_conv from paciente where codigo_int = '001-0000000007'"));
    const data::Rows doctor = db.query(QStringLiteral("select first 1 c_medi, nome from medico order by c_medi"));
    const BillingReports billing(session);
    int failures = 0;
    for (int r = int(Report::PlanBilling); r <= int(Report::DailyPatients); ++r) {
        const Report report = Report(r);
        office::ReportSelection s;
        s.period = {QDate(2025, 11, 1), QDate(2025, 11, 30)};
        s.faturado = QStringLiteral("S");
        if (report == Report::PlanBilling || report == Report::ExamPlanStatistics) {
            s.chosenText = plan.text(0, QStringLiteral("D_CONV"));
            s.chosenValue = plan.value(0, QStringLiteral("C_CONV"));
        } else if (report == Report::PostBilling || report == Report::ExamStatistics) {
            s.chosenText = QStringLiteral("001");
            s.chosenValue = QStringLiteral("001");
        } else if (report == Report::ExamDoctorStatistics) {
            s.chosenText = doctor.text(0, QStringLiteral("NOME"));
            s.chosenValue = doctor.value(0, QStringLiteral("C_MEDI"));
        }
        reports::PrintJob job = billing.printJob(report, s);
        job.templatePath = templateIn(report);
        const QString pdf = QDir(folder).filePath(BillingReports::templateFile(report) + QStringLiteral(".pdf"));
        reports::PdfExport::write(reports::buildReport(job), pdf);
        const QString text = pdfText(pdf);

        const data::Rows detail = job.datasets.value(BillingReports::detailDataset(report));
        const QString count = QStringLiteral("Total de registros: %1").arg(detail.size());
        // The amount the database holds for the same selection, summed there, not from the lines.
        QString amount;
        const data::Params month{{QStringLiteral("a"), s.period.from}, {QStringLiteral("b"), s.period.to}};
        if (report == Report::PlanBilling) {
            data::Params p = month;
            p.insert(QStringLiteral("n"), s.chosenText);
            amount = common::formatMoneyGrouped(
                db.scalar(QStringLiteral("select sum(r.valor) from paciente p join resultdia r on r.codigo_int = p.codigo_int "
                                         "join exame e on e.c_exame = r.c_exame where p.d_conv = :n and p.d_cadastro "
                                         "between :a and :b"),
                          p)
                    .toDouble());
        } else if (report == Report::DailyPatients) {
            amount = common::formatMoneyGrouped(
                db.scalar(QStringLiteral("select sum(preco) from paciente where d_cadastro between :a and :b"), month).toDouble());
        }
        const bool ok = text.contains(count) && (amount.isEmpty() || text.contains(amount));
        failures += ok ? 0 : 1;
        out << (ok ? "ok   " : "FAIL ") << BillingReports::title(report) << ": " << count
            << (amount.isEmpty() ? QString() : QStringLiteral(", valor ") + amount) << " -> " << pdf << "\n";
    }
    return failures == 0 ? 0 : 1;
}
