#include "reports/engine/PdfExport.h"

#include "reports/engine/PagePainter.h"
#include "reports/engine/TemplateError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace reports {

void PdfExport::write(const Document &doc, const QString &path, const Progress &progress)
{
    QPdfWriter writer(path);
    writer.setResolution(int(kLayoutDpi));
    writer.setCreator(QStringLiteral("Kestrova"));
    writer.setTitle(doc.title);
    writer.setPageLayout(PagePainter::pageLayout(doc.pageSize));
    QPainter painter;
    if (!painter.begin(&writer))
        throw TemplateError(QStringLiteral("Não foi possível gravar o arquivo PDF: %1").arg(path));
    const QRectF target(0, 0, doc.pageSize.width() * kDotsPerMm, doc.pageSize.height() * kDotsPerMm);
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        PagePainter::paint(painter, doc.pages.at(i), doc.pageSize, target);
        if (progress)
            progress(i + 1);
    }
    if (!painter.end())
        throw TemplateError(QStringLiteral("Não foi possível gravar o arquivo PDF: %1").arg(path));
}

} // namespace reports
