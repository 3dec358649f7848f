/*
 * Draws one result report's items onto an A4 PDF with plain QPainter calls, page by page, and
 * returns the page count. Positions are given in millimetres and turned into device dots with
 * kDotsPerMm. This works because the writer's resolution is kLayoutDpi and the fonts get their
 * pixel sizes from that same figure. Each page's header and footer take their values from the
 * first row on that page.
 */
#include "BarePainting.h"

#include "reports/LaudoGrafico.h"
#include "reports/engine/Barcode.h"
#include "reports/engine/Layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

using namespace reports;

namespace bench {
namespace {

// Turns a point size into a pixel size at kLayoutDpi, so text scales with the writer's resolution.
// For example, at 300 dots per inch, 9 pt gives qRound(37.5) = 38 pixels.
QFont font(double pt, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(qRound(pt * kLayoutDpi / 72.0));
    f.setBold(bold);
    return f;
}

void paintBars(QPainter &p, Barcode::Type type, const QString &data, const QRectF &mm)
{
    const BarcodeShape s = Barcode::encode(type, data);
    // The target rectangle arrives in millimetres and is converted to dots before the shape's own
    // units are scaled into it.
    const QRectF r(mm.x() * kDotsPerMm, mm.y() * kDotsPerMm, mm.width() * kDotsPerMm, mm.height() * kDotsPerMm);
    const double sx = r.width() / s.size.width();
    // A QR code reuses the horizontal scale vertically so its modules stay square, whatever the
    // rectangle's height.
    const double sy = type == Barcode::Type::QrCode ? sx : r.height() / s.size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF &b : s.bars)
        p.drawRect(QRectF(r.x() + b.x() * sx, r.y() + b.y() * sy, b.width() * sx, b.height() * sy));
}

} // namespace

int paintBare(const data::Rows &rows, const QString &path, int linesPerPage)
{
    // Rounds up, so a partly filled last page still counts: 23 rows at 10 per page give (23 + 9) /
    // 10 = 3 pages.
    const int pages = (rows.size() + linesPerPage - 1) / linesPerPage;
    QPdfWriter writer(path);
    writer.setResolution(int(kLayoutDpi));
    // With zero margins, every millimetre position is measured from the paper's edge.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    TLaudoGraficoReport pictures;
    const QFont title = font(13, true), normal = font(9), bold = font(9, true), small = font(8), tiny = font(7);
    const auto text = [&p](const QFont &f, double xMm, double yMm, const QString &s) {
        p.setFont(f);
        p.setPen(Qt::black);
        // Offsets the text 0.5 mm right and 0.3 mm down, then adds the ascent, so (xMm, yMm) is
        // the top-left of the text rather than its baseline.
        p.drawText(QPointF((xMm + 0.5) * kDotsPerMm, (yMm + 0.3) * kDotsPerMm + QFontMetricsF(f).ascent()), s);
    };
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        // The index of the page's first row, whose NOME, PACIENTE and CODIGO_INT fill the header
        // and the QR code.
        const int first = page * linesPerPage;
        text(title, 10, 17, QStringLiteral("Laboratório de Análises Clínicas"));
        text(normal, 10, 25, QStringLiteral("Nome: Sr(a). ") + rows.text(first, QStringLiteral("NOME")));
        paintBars(p, Barcode::Type::Code128, rows.text(first, QStringLiteral("PACIENTE")), QRectF(155, 17, 45, 12));
        for (int l = 0; l < linesPerPage && first + l < rows.size(); ++l) {
            const int r = first + l;
            // Lines sit 5 mm apart, starting 42 mm from the top edge.
            const double y = 42 + l * 5;
            text(normal, 10, y, rows.text(r, QStringLiteral("TEXTO")));
            text(bold, 72, y, rows.text(r, QStringLiteral("RESULTADO")));
            text(small, 99, y, rows.text(r, QStringLiteral("UNIDADE")));
            text(small, 115, y, rows.text(r, QStringLiteral("NORMAL")));
            // In millimetres: the picture spans 90 report units and ends 5 report units before the
            // 200 mm line.
            const QRectF picture(10 + 190 - 95 * kReportUnitMm, y, 90 * kReportUnitMm, 14 * kReportUnitMm);
            p.drawImage(QRectF(picture.x() * kDotsPerMm, picture.y() * kDotsPerMm, picture.width() * kDotsPerMm,
                               picture.height() * kDotsPerMm),
                        TLaudoGraficoReport::picture(pictures.valuesAt(rows, r)));
        }
        text(tiny, 10, 268, QStringLiteral("Impresso em: 13/12/2026 10:00"));
        // The QR text is a fixed prefix followed by the first row's CODIGO_INT and the one-based
        // page number.
        paintBars(p, Barcode::Type::QrCode,
                  QStringLiteral("https://www.kestrova.com.br/kestrovanovo/resultados/certificadopdf.php?certificado=")
                      + rows.text(first, QStringLiteral("CODIGO_INT")) + QString::number(page + 1),
                  QRectF(182, 268, 18, 18));
        text(tiny, 140, 282, QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
    }
    return pages;
}

} // namespace bench
