#pragma once

#include <QColor>
#include <QString>

class QApplication;

namespace common {

// The program's look in one place: the brand colours and the application style sheet.
// Screens name roles with the dynamic property "papel" ("cabecalho", "alerta", "secao",
// "marca") or rely on their objects' names; they never carry colours or font sizes.
namespace style {

// For what is painted rather than styled (icons, the start-up picture).
inline const QColor brand{0x1c, 0x4e, 0x80};      // titles, heading bands
inline const QColor brandDark{0x0f, 0x2c, 0x4a};  // the depth of the start-up picture
inline const QColor warning{0xb0, 0x2a, 0x2a};    // "Encerrar", alerts
inline const QColor neutral{0x5d, 0x6d, 0x7e};    // icons without a colour of their own
inline const QColor positive{0x1e, 0x7b, 0x34};   // a mark that is set and good (waiting for the instruments)

QString applicationStyleSheet();
// Sets the style sheet on the application, at start-up.
void apply(QApplication &app);

} // namespace style
} // namespace common
