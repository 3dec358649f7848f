#pragma once

#include "data/Rows.h"
#include "reports/engine/Template.h"

#include <QHash>
#include <QImage>
#include <QWidget>

namespace reports {

// The designer's drawing of a template: bands stacked as they print, objects where they
// print; click selects, drag moves, the corner handle resizes.
class DesignCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit DesignCanvas(Template *tmpl, QWidget *parent = nullptr);

    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }
    void select(int band, int object);
    void templateChanged();

    // Where things are drawn, in widget pixels.
    QRect bandRect(int band) const;
    QRect objectRect(int band, int object) const;
    static constexpr double kPixelsPerMm = 96.0 / 25.4; // at zoom 1
    static constexpr int kTitleHeight = 16;

    double zoom() const { return m_zoom; }
    void setZoom(double zoom); // 0.5 to 4

    // The laboratory's record, so that a picture named by one of its fields (the logo, a
    // signature) is drawn as itself.
    void setLaboratory(const data::Rows &laboratory);

    // The band type as the laboratory's staff know it.
    static QString bandCaption(BandType type);

    QSize sizeHint() const override;

signals:
    void selectionChanged();
    void editStarting(); // a drag is about to change the selected object
    void objectEdited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Drag { None, Move, Resize };
    int bandTop(int band) const;
    double pixelsPerMm() const { return kPixelsPerMm * m_zoom; }
    double toMm(int pixels) const { return pixels / pixelsPerMm(); }
    QImage picture(const ReportObject &object);
    static double snap(double mm) { return qRound(mm * 2) / 2.0; }

    Template *m_tmpl;
    double m_zoom = 1;
    data::Rows m_laboratory;
    QHash<QString, QImage> m_pictures;
    int m_band = -1;
    int m_object = -1;
    Drag m_drag = Drag::None;
    bool m_dragMoved = false;
    QPoint m_pressPos;
    QRectF m_pressRect;
};

} // namespace reports
