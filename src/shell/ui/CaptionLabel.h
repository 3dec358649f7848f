#pragma once

#include <QLabel>

namespace shell {

// A caption that reacts to a click like a button (the texts under the main screen's icons).
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace shell
