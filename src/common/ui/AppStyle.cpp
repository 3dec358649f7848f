/*
 * Builds one Qt style sheet out of adjacent string pieces and sets it on the whole application, so
 * every widget is styled from one place. Screens opt into rules either by a dynamic property
 * (papel, legenda, grupo, entrada) or by their object names. Most rules are scoped under a
 * parent's object name. The file keeps no state: apply only hands the finished text to the
 * application, and the rules then reach every widget it shows.
 */
#include "common/ui/AppStyle.h"

#include <QApplication>

namespace common::style {

// The comments between the pieces sit outside the literals, so the compiler joins the pieces into
// one string with nothing in between; each piece must therefore close its own rule and brace.
QString applicationStyleSheet()
{
    // Property selectors such as papel or legenda are matched when Qt polishes a widget, so a
    // property set or changed after the widget is shown counts only once its style is polished
    // again. A bool property matches "true". Selectors written as QWidget#FrmPrinc
    // QLabel#lblTitulo are descendant rules: an object of the same name outside that parent is
    // left alone. qt_scrollarea_viewport is the name Qt gives a scroll area's viewport; with it
    // and pnlGrupos transparent, the menu panel's gradient shows through. Scroll-bar lines of
    // height 0 remove the arrow buttons.
    return QStringLiteral(
        // Roles any screen may name.
        "QLabel[papel=\"cabecalho\"] { font-size: 15pt; font-weight: bold; color: white; background: #1c4e80;"
        "  padding: 8px; }"
        "QLabel[papel=\"alerta\"] { color: #b02a2a; font-weight: bold; }"
        "QLabel[papel=\"secao\"] { font-size: 12pt; font-weight: bold; color: #1c4e80; }"
        "QLabel[papel=\"marca\"] { font-size: 22pt; font-weight: bold; letter-spacing: 6px; color: #1c4e80; }"
        "QToolButton[papel=\"icone\"] { border: none; background: transparent; }"

        // Login and the end dialog.
        "QDialog#FrmLogin { border: 2px solid #1c4e80; background: #f4f7fb; }"
        "QFrame#pnlFim { background: white; border: 1px solid #9fb3c8; border-radius: 8px; }"
        "QFrame#pnlFim QToolButton { font-size: 11pt; }"
        "QFrame#pnlFim QPlainTextEdit { font-size: 13pt; color: #1c4e80; background: transparent; }"

        // The main screen.
        "QWidget#FrmPrinc { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3f7fb, stop:1 #d3e0ee); }"
        "QWidget#FrmPrinc QFrame#pnlTile { background: white; border: 1px solid #c5d3e2; border-radius: 14px; }"
        "QWidget#FrmPrinc QFrame#pnlTile:hover { border: 1px solid #1f6fb5; background: #f5f9fd; }"
        "QWidget#FrmPrinc QLabel[legenda=\"true\"] { color: #1c3d5e; font-weight: bold; }"
        "QWidget#FrmPrinc QLabel[legenda=\"true\"]:hover { color: #1f6fb5; text-decoration: underline; }"
        "QWidget#FrmPrinc QLabel#lblTitulo { font-size: 34pt; font-weight: bold; color: #1c4e80; }"
        "QWidget#FrmPrinc QLabel#lblSubtitulo { font-size: 15pt; color: #34495e; }"
        "QWidget#FrmPrinc QLabel#lblLicenca { font-size: 13pt; font-weight: bold; color: #34495e; }"
        "QWidget#FrmPrinc QLabel#lblCnpj { font-size: 11pt; color: #34495e; }"
        "QMenu#mnuEncerrar { font-size: 12pt; }"
        "QMenu#mnuEncerrar::item { padding: 6px 28px; }"
        "QWidget#barraTopo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #163f68, stop:1 #1f6fb5); }"
        "QWidget#barraTopo QLabel { color: white; font-size: 12pt; }"
        "QWidget#barraTopo QLabel#lblMenu { font-size: 14pt; font-weight: bold; }"
        "QWidget#barraTopo QLabel#lblEncerrar { font-size: 12pt; font-weight: bold; }"
        "QWidget#barraRelogio { background: #163f68; }"
        "QWidget#barraRelogio QLabel { font-size: 12pt; color: white; }"
        "QWidget#barraRelogio QLabel#hora { font-weight: bold; }"

        // The menu panel and the update box.
        "QFrame#pnlMenu { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #10304f, stop:1 #163f68); }"
        "QFrame#pnlGrupo { background: rgba(255, 255, 255, 20); border-radius: 10px; }"
        "QPushButton[grupo=\"true\"] { color: #ffd27a; font-size: 13pt; font-weight: bold; border: none;"
        "  border-bottom: 2px solid #ffd27a; padding: 6px 2px; text-align: left; }"
        "QPushButton[entrada=\"true\"] { color: white; font-size: 11pt; border: none; padding: 4px 6px;"
        "  text-align: left; border-radius: 4px; }"
        "QPushButton[entrada=\"true\"]:hover { background: rgba(255, 255, 255, 45); }"
        "QLabel#lblMenuTitulo { color: white; font-size: 20pt; font-weight: bold; }"
        "QScrollArea#scrMenu, QScrollArea#scrMenu QWidget#qt_scrollarea_viewport, QWidget#pnlGrupos"
        "  { background: transparent; }"
        "QScrollArea#scrMenu QScrollBar:vertical { background: transparent; width: 12px; margin: 0; }"
        "QScrollArea#scrMenu QScrollBar::handle:vertical { background: rgba(255, 255, 255, 90); border-radius: 5px;"
        "  min-height: 40px; }"
        "QScrollArea#scrMenu QScrollBar::add-line:vertical, QScrollArea#scrMenu QScrollBar::sub-line:vertical"
        "  { height: 0; }"
        "QScrollArea#scrMenu QScrollBar::add-page:vertical, QScrollArea#scrMenu QScrollBar::sub-page:vertical"
        "  { background: transparent; }"
        "QFrame#pnlUpdate { background: white; border-radius: 10px; }"
        "QWidget#pnlUpdateTitulo { background: #1c4e80; border-top-left-radius: 10px; border-top-right-radius: 10px; }"
        "QLabel#lblUpdateTitulo { color: white; font-size: 13pt; font-weight: bold; }"
        "QPushButton#btnUpdate { font-size: 12pt; padding: 10px 22px; }");
}

// Replaces any style sheet set on the application before; a widget's own style sheet still wins
// where it sets the same property.
void apply(QApplication &app)
{
    app.setStyleSheet(applicationStyleSheet());
}

} // namespace common::style
