/*
 * Draws the start-up picture once at construction: a 520 by 260 pixmap with a vertical gradient in
 * the brand colours, the program's name and a subtitle in white, shown above other windows.
 */
#include "SplashScreen.h"

#include "common/ui/AppStyle.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {

QPixmap picture()
{
    QPixmap pixmap(520, 260);
    QPainter p(&pixmap);
    // From top (brand) to bottom (brandDark), since the gradient runs along y only.
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0, common::style::brand);
    gradient.setColorAt(1, common::style::brandDark);
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(title);
    // The title fills the band at y 60 to 130 and the subtitle the band at 140 to 180, each
    // centred across the full width.
    p.drawText(QRect(0, 60, pixmap.width(), 70), Qt::AlignCenter, QStringLiteral("KESTROVA17"));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    p.drawText(QRect(0, 140, pixmap.width(), 40), Qt::AlignCenter, QStringLiteral("Sistema para Laboratórios"));
    return pixmap;
}

} // namespace

SplashScreen::SplashScreen() : QSplashScreen(picture(), Qt::WindowStaysOnTopHint) {}
