#pragma once

#include "reports/engine/Template.h"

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
    static constexpr double kPixelsPerMm = 96.0 / 25.4;
    static constexpr int kTitleHeight = 16;

    QSize sizeHint() const override;

signals:
    void selectionChanged();
    void objectEdited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Drag { None, Move, Resize };
    int bandTop(int band) const;
    double toMm(int pixels) const { return pixels / kPixelsPerMm; }
    static double snap(double mm) { return qRound(mm * 2) / 2.0; }

    Template *m_tmpl;
    int m_band = -1;
    int m_object = -1;
    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    QRectF m_pressRect;
};

} // namespace reports
