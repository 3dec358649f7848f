/*
 * Draws a template's bands stacked vertically, each under a caption strip, with objects scaled by
 * the zoom. The mouse selects, moves and resizes objects. Geometry is derived from the template on
 * every call through bandTop, bandRect and objectRect, so the canvas keeps only the selected
 * indexes and the drag state. Drags write straight into the template. After outside template
 * changes, templateChanged must run to keep the selection in range and the size current. Pictures
 * are cached by path until the laboratory rows change.
 */
#include "reports/ui/DesignCanvas.h"

#include "reports/engine/ImageFile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

namespace reports {

namespace {
constexpr int kMargin = 10;
constexpr int kGap = 4;
constexpr int kHandle = 6;
} // namespace

DesignCanvas::DesignCanvas(Template *tmpl, QWidget *parent) : QWidget(parent), m_tmpl(tmpl)
{
    setObjectName(QStringLiteral("designCanvas"));
    setMouseTracking(true);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    templateChanged();
}

QSize DesignCanvas::sizeHint() const
{
    const int width = qRound(m_tmpl->page.printableWidth() * pixelsPerMm()) + 2 * kMargin;
    // The top of the band one past the last is the bottom of all bands; the bottom margin is added
    // to it.
    return QSize(width, bandTop(int(m_tmpl->bands.size())) + kMargin);
}

void DesignCanvas::setZoom(double zoom)
{
    // Zoom is kept between half and four times, then the size is recomputed.
    m_zoom = qBound(0.5, zoom, 4.0);
    templateChanged();
}

void DesignCanvas::setLaboratory(const data::Rows &laboratory)
{
    m_laboratory = laboratory;
    // The cache is dropped because picture paths can come from these rows.
    m_pictures.clear();
    update();
}

QString DesignCanvas::bandCaption(BandType type)
{
    switch (type) {
    case BandType::ReportTitle: return QStringLiteral("Título do relatório");
    case BandType::PageHeader: return QStringLiteral("Cabeçalho da página");
    case BandType::ColumnHeader: return QStringLiteral("Cabeçalho das colunas");
    case BandType::Header: return QStringLiteral("Cabeçalho dos dados");
    case BandType::GroupHeader: return QStringLiteral("Cabeçalho de grupo");
    case BandType::MasterData: return QStringLiteral("Dados");
    case BandType::DetailData: return QStringLiteral("Dados de detalhe");
    case BandType::GroupFooter: return QStringLiteral("Rodapé de grupo");
    case BandType::Footer: return QStringLiteral("Rodapé dos dados");
    case BandType::ReportSummary: return QStringLiteral("Resumo");
    case BandType::PageFooter: return QStringLiteral("Rodapé da página");
    }
    return {};
}

// The file a picture object names: its text, or the laboratory field it reads.
QImage DesignCanvas::picture(const ReportObject &object)
{
    QString path = object.text.trimmed();
    // A path written as a field reference, such as [ds.photo] or [ds."photo"], is replaced by that
    // column's text in the first laboratory row. Any other bracketed text gives an empty path.
    static const QRegularExpression field(QStringLiteral("^\\[\\s*\\w+\\.\"?(\\w+)\"?\\s*\\]$"));
    if (const auto m = field.match(path); m.hasMatch())
        path = m_laboratory.isEmpty() ? QString() : m_laboratory.text(0, m.captured(1));
    else if (path.contains(u'['))
        path.clear();
    // Whatever the read returns, a null image included, is cached by path, so each path is read at
    // most once until setLaboratory clears the cache.
    const auto it = m_pictures.constFind(path);
    if (it != m_pictures.constEnd())
        return it.value();
    const QImage image = ImageFile::read(path);
    m_pictures.insert(path, image);
    return image;
}

void DesignCanvas::templateChanged()
{
    if (m_band >= m_tmpl->bands.size())
        m_band = -1;
    if (m_band < 0 || m_object >= m_tmpl->bands[m_band].objects.size())
        m_object = -1;
    setMinimumSize(sizeHint());
    update();
}

void DesignCanvas::select(int band, int object)
{
    m_band = band;
    m_object = object;
    update();
    emit selectionChanged();
}

int DesignCanvas::bandTop(int band) const
{
    int y = kMargin;
    for (int i = 0; i < band && i < m_tmpl->bands.size(); ++i)
        y += kTitleHeight + qRound(m_tmpl->bands[i].height * pixelsPerMm()) + kGap;
    return y;
}

QRect DesignCanvas::bandRect(int band) const
{
    const int width = qRound(m_tmpl->page.printableWidth() * pixelsPerMm());
    // The drawable area sits below the caption and is at least 2 px tall, so a band of zero height
    // can still be clicked.
    return QRect(kMargin, bandTop(band) + kTitleHeight, width, qMax(2, qRound(m_tmpl->bands[band].height * pixelsPerMm())));
}

QRect DesignCanvas::objectRect(int band, int object) const
{
    const QRect b = bandRect(band);
    const QRectF r = m_tmpl->bands[band].objects[object].rect;
    // Object coordinates are millimetres from the band's top-left. Width and height are at least 3
    // px so tiny objects stay visible and selectable.
    return QRect(b.left() + qRound(r.x() * pixelsPerMm()), b.top() + qRound(r.y() * pixelsPerMm()),
                 qMax(3, qRound(r.width() * pixelsPerMm())), qMax(3, qRound(r.height() * pixelsPerMm())));
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int b = 0; b < m_tmpl->bands.size(); ++b) {
        const Band &band = m_tmpl->bands[b];
        const QRect area = bandRect(b);
        const QRect title(area.left(), area.top() - kTitleHeight, area.width(), kTitleHeight);
        p.fillRect(title, b == m_band && m_object < 0 ? QColor(90, 130, 200) : QColor(160, 170, 190));
        p.setPen(Qt::white);
        QString caption = bandCaption(band.type) + QStringLiteral(": ") + band.name;
        if (!band.dataset.isEmpty())
            caption += QStringLiteral(" (") + band.dataset + u')';
        p.drawText(title.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        p.fillRect(area, Qt::white);
        p.save();
        // Clipping keeps an object that extends past its band from painting over the neighbouring
        // bands.
        p.setClipRect(area);
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject &obj = band.objects[o];
            const QRect r = objectRect(b, o);
            p.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
            p.setBrush(obj.fill.isValid() ? QBrush(obj.fill) : QBrush(Qt::NoBrush));
            switch (obj.kind) {
            case ObjectKind::Text: {
                p.drawRect(r);
                QFont f(obj.font.family);
                // The point size is turned into pixels at 96 per inch and scaled by the zoom,
                // never below 1 px.
                f.setPixelSize(qMax(1, qRound(obj.font.size * 96.0 / 72.0 * m_zoom)));
                f.setBold(obj.font.bold);
                f.setItalic(obj.font.italic);
                p.setFont(f);
                p.setPen(obj.color);
                p.drawText(r.adjusted(2, 0, -2, 0), int(obj.align) | (obj.wordWrap ? Qt::TextWordWrap : 0), obj.text);
                break;
            }
            case ObjectKind::Line:
                p.setPen(QPen(obj.color, 1));
                // The line runs from the top-left to the right edge, dropping by the object's
                // scaled height; that height is not given objectRect's 3 px minimum.
                p.drawLine(r.topLeft(), QPoint(r.right(), r.top() + qRound(obj.rect.height() * pixelsPerMm())));
                break;
            case ObjectKind::Rectangle:
                p.setPen(QPen(obj.color, 1));
                p.drawRect(r);
                break;
            case ObjectKind::Image: {
                const QImage image = picture(obj);
                if (image.isNull()) {
                    p.fillRect(r, QColor(235, 235, 235));
                    p.setPen(Qt::darkGray);
                    p.drawRect(r);
                    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Imagem\n") + obj.text);
                    break;
                }
                QRectF target = r;
                // Keeping the aspect ratio scales the image to fit inside the box and centres it
                // there.
                if (obj.keepAspect) {
                    QSizeF size = image.size();
                    size.scale(r.size(), Qt::KeepAspectRatio);
                    target = QRectF(QPointF(), size);
                    target.moveCenter(QRectF(r).center());
                }
                p.drawImage(target, image);
                break;
            }
            default: {
                p.fillRect(r, QColor(235, 235, 235));
                p.setPen(Qt::darkGray);
                p.drawRect(r);
                const QString kind = objectKindName(obj.kind);
                p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, kind + u'\n' + obj.text);
            }
            }
            if (b == m_band && o == m_object) {
                p.setPen(QPen(QColor(30, 90, 220), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                p.fillRect(QRect(r.right() - kHandle + 1, r.bottom() - kHandle + 1, kHandle, kHandle), QColor(30, 90, 220));
            }
        }
        p.restore();
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    for (int b = 0; b < m_tmpl->bands.size(); ++b) {
        const QRect area = bandRect(b);
        const QRect title(area.left(), area.top() - kTitleHeight, area.width(), kTitleHeight);
        if (title.contains(pos)) {
            select(b, -1);
            return;
        }
        if (!area.contains(pos))
            continue;
        // Objects are tested last to first, so the one painted on top wins. The hit area reaches 2
        // px beyond each rectangle.
        for (int o = int(m_tmpl->bands[b].objects.size()) - 1; o >= 0; --o) {
            const QRect r = objectRect(b, o);
            if (!r.adjusted(-2, -2, 2, 2).contains(pos))
                continue;
            select(b, o);
            m_dragMoved = false;
            // The grab area extends 2 px around the drawn handle on every side.
            const QRect handle(r.right() - kHandle - 1, r.bottom() - kHandle - 1, kHandle + 4, kHandle + 4);
            m_drag = handle.contains(pos) ? Drag::Resize : Drag::Move;
            // The press position and starting rectangle anchor the drag. Every move is recomputed
            // from them, so snapping never accumulates.
            m_pressPos = pos;
            m_pressRect = m_tmpl->bands[b].objects[o].rect;
            return;
        }
        // A click on empty band area selects the band; a click outside all bands clears the
        // selection.
        select(b, -1);
        return;
    }
    select(-1, -1);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None || m_band < 0 || m_object < 0)
        return;
    // editStarting is emitted once per drag, on the first movement, so a click without movement
    // emits no edit signals.
    if (!m_dragMoved) {
        m_dragMoved = true;
        emit editStarting();
    }
    const QPoint delta = event->position().toPoint() - m_pressPos;
    QRectF r = m_pressRect;
    if (m_drag == Drag::Move) {
        // Moves are clamped to non-negative millimetres before snapping. Sizes are floored after
        // snapping, at 1 mm wide and 0.5 mm tall.
        r.moveTo(snap(qMax(0.0, r.x() + toMm(delta.x()))), snap(qMax(0.0, r.y() + toMm(delta.y()))));
    } else {
        r.setWidth(qMax(1.0, snap(r.width() + toMm(delta.x()))));
        r.setHeight(qMax(0.5, snap(r.height() + toMm(delta.y()))));
    }
    m_tmpl->bands[m_band].objects[m_object].rect = r;
    update();
    emit objectEdited();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
}

} // namespace reports
