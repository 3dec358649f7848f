#include "reports/ui/DesignCanvas.h"

#include <QMouseEvent>
#include <QPainter>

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
    const int width = qRound(m_tmpl->page.printableWidth() * kPixelsPerMm) + 2 * kMargin;
    return QSize(width, bandTop(int(m_tmpl->bands.size())) + kMargin);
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
        y += kTitleHeight + qRound(m_tmpl->bands[i].height * kPixelsPerMm) + kGap;
    return y;
}

QRect DesignCanvas::bandRect(int band) const
{
    const int width = qRound(m_tmpl->page.printableWidth() * kPixelsPerMm);
    return QRect(kMargin, bandTop(band) + kTitleHeight, width, qMax(2, qRound(m_tmpl->bands[band].height * kPixelsPerMm)));
}

QRect DesignCanvas::objectRect(int band, int object) const
{
    const QRect b = bandRect(band);
    const QRectF r = m_tmpl->bands[band].objects[object].rect;
    return QRect(b.left() + qRound(r.x() * kPixelsPerMm), b.top() + qRound(r.y() * kPixelsPerMm),
                 qMax(3, qRound(r.width() * kPixelsPerMm)), qMax(3, qRound(r.height() * kPixelsPerMm)));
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
        QString caption = bandTypeName(band.type) + QStringLiteral(": ") + band.name;
        if (!band.dataset.isEmpty())
            caption += QStringLiteral(" (") + band.dataset + u')';
        p.drawText(title.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        p.fillRect(area, Qt::white);
        p.save();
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
                f.setPointSizeF(qMax(1.0, obj.font.size));
                f.setBold(obj.font.bold);
                f.setItalic(obj.font.italic);
                p.setFont(f);
                p.setPen(obj.color);
                p.drawText(r.adjusted(2, 0, -2, 0), int(obj.align) | (obj.wordWrap ? Qt::TextWordWrap : 0), obj.text);
                break;
            }
            case ObjectKind::Line:
                p.setPen(QPen(obj.color, 1));
                p.drawLine(r.topLeft(), QPoint(r.right(), r.top() + qRound(obj.rect.height() * kPixelsPerMm)));
                break;
            case ObjectKind::Rectangle:
                p.setPen(QPen(obj.color, 1));
                p.drawRect(r);
                break;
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
        for (int o = int(m_tmpl->bands[b].objects.size()) - 1; o >= 0; --o) {
            const QRect r = objectRect(b, o);
            if (!r.adjusted(-2, -2, 2, 2).contains(pos))
                continue;
            select(b, o);
            const QRect handle(r.right() - kHandle - 1, r.bottom() - kHandle - 1, kHandle + 4, kHandle + 4);
            m_drag = handle.contains(pos) ? Drag::Resize : Drag::Move;
            m_pressPos = pos;
            m_pressRect = m_tmpl->bands[b].objects[o].rect;
            return;
        }
        select(b, -1);
        return;
    }
    select(-1, -1);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None || m_band < 0 || m_object < 0)
        return;
    const QPoint delta = event->position().toPoint() - m_pressPos;
    QRectF r = m_pressRect;
    if (m_drag == Drag::Move) {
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
