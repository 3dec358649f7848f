// Renders a 1,000-page result report, with the result-range picture on every line, to PDF
// through the report engine and through bare QPainter calls painting the same items, and prints pages per second, peak memory and the
// preview's memory while it pages through the whole report. Then the peak memory of a
// print of 100, 1,000 and 3,000 pages, each in a process of its own: straight to PDF page
// by page, packed as the preview keeps it, and laid out whole. Last line: "ratio R", the engine's
// pages per second over the baseline's.

#include "BarePainting.h"
#include "ProcessMemory.h"

#include "reports/LaudoGrafico.h"
#include "reports/PrintJob.h"
#include "reports/engine/Barcode.h"
#include "reports/engine/Layout.h"
#include "reports/engine/PackedPages.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/TemplateFile.h"
#include "reports/ui/PageView.h"

#include <QApplication>
#include <QProcess>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

using namespace reports;

namespace {

constexpr int kPages = 1000;
constexpr int kLinesPerPage = 45;

const char kTemplate[] = R"(<kestrova-report version="1" title="Laudos">
<page width="210" height="297" left="10" right="10" top="17" bottom="10"/>
<band type="page-header" height="25">
  <text x="0" y="0" width="140" height="7" size="13" bold="true">Laboratório de Análises Clínicas</text>
  <text x="0" y="8" width="140" height="5" size="9">Nome: Sr(a). [r.NOME]</text>
  <code128 x="145" y="0" width="45" height="12">[r.PACIENTE]</code128>
</band>
<band type="master-data" height="5" dataset="r">
  <text x="0" y="0" width="62" height="5" size="9" wrap="false">[r.TEXTO]</text>
  <text x="62" y="0" width="26" height="5" size="9" bold="true" align="right top" wrap="false" highlight-when="ToNumber(r.RESULTADO) &lt; r.LIM or ToNumber(r.RESULTADO) &gt; r.LSM">[r.RESULTADO]</text>
  <text x="89" y="0" width="16" height="5" size="8" wrap="false">[r.UNIDADE]</text>
  <text x="105" y="0" width="85" height="5" size="8" wrap="false">[r.NORMAL]</text>
</band>
<band type="page-footer" height="20">
  <text x="0" y="1" width="80" height="5" size="7">Impresso em: 13/12/2026 10:00</text>
  <qrcode x="172" y="1" width="18" height="18">https://www.kestrova.com.br/kestrovanovo/resultados/certificadopdf.php?certificado=[r.CODIGO_INT][Page#]</qrcode>
  <text x="130" y="15" width="37" height="4" size="7" align="right top">Página [Page#] de [TotalPages#]</text>
</band>
</kestrova-report>)";

data::Rows makeRows(int pages = kPages)
{
    data::Rows rows(QStringList{QStringLiteral("CODIGO_INT"), QStringLiteral("PACIENTE"), QStringLiteral("NOME"),
                                QStringLiteral("TEXTO"), QStringLiteral("RESULTADO"), QStringLiteral("LIM"),
                                QStringLiteral("LSM"), QStringLiteral("UNIDADE"), QStringLiteral("NORMAL")});
    rows.reserve(pages * kLinesPerPage);
    for (int i = 0; i < pages * kLinesPerPage; ++i) {
        const int page = i / kLinesPerPage;
        rows.append({QStringLiteral("01-%1").arg(page, 10, 10, QLatin1Char('0')), QStringLiteral("1000%1").arg(page, 6, 10, QLatin1Char('0')),
                     QStringLiteral("PACIENTE DE TESTE NÚMERO %1").arg(page), QStringLiteral("Hemácias linha %1").arg(i % kLinesPerPage),
                     QString::number(i % 50) + QStringLiteral(",5"), 10.0, 40.0, QStringLiteral("mg/dL"),
                     QStringLiteral("10,0 a 40,0 mg/dL")});
    }
    return rows;
}

double mb(long kb) { return kb < 0 ? -1 : kb / 1024.0; }

Report makeReport(const data::Rows &rows, TLaudoGraficoReport &binder)
{
    Report report;
    report.tmpl = TemplateFile::fromXml(QByteArray(kTemplate), QStringLiteral("bench"));
    report.datasets.insert(QStringLiteral("r"), rows);
    binder.bind(&report, QStringLiteral("r"));
    return report;
}

// Child process: one print of `pages` pages, reporting its memory on one line. mode: "pdf"
// straight to PDF page by page, "preview" kept packed as the preview keeps it and then
// written to PDF from there, "whole" laid out whole.
int measureMemory(int pages, const QString &mode)
{
    QTemporaryDir dir;
    const data::Rows rows = makeRows(pages);
    const long rowsKb = bench::currentMemoryKb();
    TLaudoGraficoReport binder;
    const Report report = makeReport(rows, binder);
    const QString pdf = dir.filePath(QStringLiteral("laudos.pdf"));
    const char *label = "page by page to PDF        ";
    if (mode == u"whole") {
        label = "laid out whole             ";
        PdfExport::write(Layout::run(report), pdf);
    } else if (mode == u"preview") {
        label = "packed for the preview     ";
        PdfExport::write(Layout::pack(report), pdf);
    } else {
        PdfExport::write(report, pdf);
    }
    const long peak = bench::peakMemoryKb();
    std::printf("%5d pages, %s: peak memory %6.1f MB, of which the rows %6.1f MB and the print %6.1f MB\n", pages, label,
                mb(peak), mb(rowsKb), mb(peak - rowsKb));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.at(1) == u"--memory")
        return measureMemory(args.at(2).toInt(), args.value(3));
    QTemporaryDir dir;
    const data::Rows rows = makeRows();
    std::printf("report: %d pages, %d result lines a page, a Code 128 and a QR code each\n", kPages, kLinesPerPage);

    // The machine is shared: each side runs three times, alternating, and its best time counts.
    TLaudoGraficoReport binder;
    const Report report = makeReport(rows, binder);
    QElapsedTimer timer;
    double baseSeconds = 1e9, engineSeconds = 1e9;
    for (int round = 0; round < 3; ++round) {
        timer.restart();
        bench::paintBare(rows, dir.filePath(QStringLiteral("baseline.pdf")), kLinesPerPage);
        baseSeconds = qMin(baseSeconds, timer.elapsed() / 1000.0);
        // As a print goes: laid out into the preview's packed pages, then written from them.
        timer.restart();
        PdfExport::write(Layout::pack(report), dir.filePath(QStringLiteral("engine.pdf")));
        engineSeconds = qMin(engineSeconds, timer.elapsed() / 1000.0);
    }
    std::printf("baseline (bare QPainter): %.2f s, %.1f pages/s (best of 3)\n", baseSeconds, kPages / baseSeconds);
    timer.restart();
    const Document doc = Layout::run(report);
    const double layoutSeconds = timer.elapsed() / 1000.0;
    std::printf("engine: layout %.2f s, layout packed + PDF %.2f s (best of 3), %.1f pages/s, %lld pages, peak memory %.1f MB, PDF %.1f MB\n",
                layoutSeconds, engineSeconds, kPages / engineSeconds, static_cast<long long>(doc.pages.size()),
                mb(bench::peakMemoryKb()), QFileInfo(dir.filePath(QStringLiteral("engine.pdf"))).size() / 1048576.0);

    PageView view;
    view.resize(900, 1000);
    view.setDocument(&doc);
    view.show();
    QApplication::processEvents();
    long afterTenth = 0;
    for (int i = 0; i < doc.pages.size(); ++i) {
        view.goToPage(i);
        view.viewport()->repaint();
        if (i == doc.pages.size() / 10)
            afterTenth = bench::currentMemoryKb();
    }
    std::printf("preview: memory %.1f MB after %lld pages, %.1f MB after %lld pages, %d pages cached\n", mb(afterTenth),
                static_cast<long long>(doc.pages.size() / 10), mb(bench::currentMemoryKb()),
                static_cast<long long>(doc.pages.size()), view.cachedPages());

    for (const char *mode : {"pdf", "preview", "whole"})
        for (const int pages : {100, 1000, 3000}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--memory"), QString::number(pages), QString::fromLatin1(mode)});
            child.waitForFinished(-1);
            std::printf("%s", child.readAllStandardOutput().constData());
        }

    std::printf("ratio %.2f\n", (kPages / engineSeconds) / (kPages / baseSeconds));
    return 0;
}
