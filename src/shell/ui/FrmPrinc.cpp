/*
 * Builds the main window and runs the user's session from it. The constructor lays out a header
 * with menu and end buttons, the laboratory texts, a grid of tiles from MainMenu and a clock bar,
 * then adds the MenuPanel overlay and a one-second clock. The first show schedules the login: an
 * accepted login stores the user in the Session and runs startup once, while a refused one
 * requests the end of the program. Every tile, caption and panel entry goes through activate,
 * which checks the target's right before opening a screen, printing stock or showing the update
 * box. Ending is only requested here, through the programEndRequested signal.
 */
#include "shell/ui/FrmPrinc.h"

#include "common/Dialogs.h"
#include "common/Formats.h"
#include "common/ui/ErrorGuard.h"
#include "data/DbError.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"
#include "shell/AppSettings.h"
#include "shell/StartupService.h"
#include "shell/StockReports.h"
#include "shell/TemplateSetup.h"
#include "shell/ui/CaptionLabel.h"
#include "shell/ui/FrmFim.h"
#include "shell/ui/FrmLogin.h"
#include "shell/ui/MenuIcons.h"
#include "shell/ui/MenuPanel.h"
#include "update/BackgroundDownloader.h"
#include "update/CurlDownloader.h"
#include "update/UpdateService.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

namespace {

// Seven tiles per row: tile i goes to row i / 7 and column i % 7, so the tenth tile (i = 9) lands
// in row 1, column 2.
const int kTileColumns = 7;
// The content's left and right margin, which fitToSize also subtracts when it works out card
// widths.
const int kMargin = 32;
const int kTileSpacing = 16;

} // namespace

FrmPrinc::FrmPrinc(Session &session, const ScreenRegistry &screens, const AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_session(session), m_screens(screens), m_settings(settings)
{
    setObjectName(QStringLiteral("FrmPrinc"));
    setWindowTitle(QStringLiteral("kestrova17"));
    // Lets the style sheet paint this widget's background, which a plain QWidget subclass
    // otherwise does not paint.
    setAttribute(Qt::WA_StyledBackground);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(kMargin, 18, kMargin, 18);
    content->setSpacing(4);

    auto *title = new QLabel(QStringLiteral("K E S T R O V A"), this);
    title->setObjectName(QStringLiteral("lblTitulo"));
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(QStringLiteral("Sistema para Laboratório de Análises Clínicas"), this);
    subtitle->setObjectName(QStringLiteral("lblSubtitulo"));
    subtitle->setAlignment(Qt::AlignCenter);
    m_licenca = new QLabel(this);
    m_licenca->setObjectName(QStringLiteral("lblLicenca"));
    m_licenca->setAlignment(Qt::AlignCenter);
    m_cnpj = new QLabel(this);
    m_cnpj->setObjectName(QStringLiteral("lblCnpj"));
    m_cnpj->setAlignment(Qt::AlignCenter);

    content->addWidget(title);
    content->addWidget(subtitle);
    content->addSpacing(10);
    content->addWidget(m_licenca);
    content->addWidget(m_cnpj);
    // Equal stretches above and below the tiles keep them centred in the space the texts leave.
    content->addStretch(1);
    content->addSpacing(8);
    content->addWidget(buildTiles());
    content->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    // The screen takes the size of the display; the icons follow it, not the other way round.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildHeader());
    outer->addLayout(content, 1);
    outer->addWidget(buildClockBar());

    m_encerrar = new QMenu(this);
    m_encerrar->setObjectName(QStringLiteral("mnuEncerrar"));
    QAction *minimizar = m_encerrar->addAction(QStringLiteral("Minimizar"));
    minimizar->setObjectName(QStringLiteral("actMinimizar"));
    connect(minimizar, &QAction::triggered, this, &QWidget::showMinimized);
    QAction *sair = m_encerrar->addAction(QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("actSair"));
    connect(sair, &QAction::triggered, this, &FrmPrinc::confirmEnd);

    // The panel reports the chosen entry through this callback, which leads to the same activate
    // path as the tiles.
    m_panel = new MenuPanel([this](const MenuTarget &target) { activate(target); }, this);
    connect(m_panel, &MenuPanel::updateRequested, this, &FrmPrinc::runUpdate);

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &FrmPrinc::tick);
    // The timer fires every second, and the direct tick() call fills in the date and time before
    // the first timeout.
    m_clock->start(1000);
    tick();
    // Sizes the icons for the starting size; later sizes are handled in resizeEvent.
    fitToSize();
}

// The name gets the ico prefix, so Menu becomes icoMenu, and the papel property lets the style
// sheet select every icon button together.
QToolButton *FrmPrinc::iconButton(const QString &name, const QString &icon, const QString &hint)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ico") + name);
    button->setIcon(MenuIcons::icon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("papel", QStringLiteral("icone"));
    return button;
}

QWidget *FrmPrinc::buildHeader()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("barraTopo"));
    bar->setAttribute(Qt::WA_StyledBackground);

    QToolButton *menu = iconButton(QStringLiteral("Menu"), QStringLiteral("Menu"), QStringLiteral("Abrir o menu"));
    menu->setIconSize(QSize(40, 40));
    auto *menuCaption = new CaptionLabel(QStringLiteral("Menu"), bar);
    menuCaption->setObjectName(QStringLiteral("lblMenu"));
    auto openMenu = [this] {
        // The panel is stretched over the whole window and raised above the tiles each time it
        // opens.
        m_panel->setGeometry(rect());
        m_panel->raise();
        m_panel->show();
    };
    connect(menu, &QToolButton::clicked, this, openMenu);
    connect(menuCaption, &CaptionLabel::clicked, this, openMenu);

    m_usuario = new QLabel(bar);
    m_usuario->setObjectName(QStringLiteral("lblUsuario"));
    m_usuario->setAlignment(Qt::AlignCenter);

    QToolButton *end = iconButton(QStringLiteral("Encerrar"), QStringLiteral("Encerrar"),
                                  QStringLiteral("Encerrar o Kestrova"));
    end->setIconSize(QSize(40, 40));
    auto *endCaption = new CaptionLabel(QStringLiteral("Encerrar o Kestrova"), bar);
    endCaption->setObjectName(QStringLiteral("lblEncerrar"));
    // The end menu opens at the mouse position, whichever of the button or its caption was
    // clicked.
    auto popup = [this] { m_encerrar->popup(QCursor::pos()); };
    connect(end, &QToolButton::clicked, this, popup);
    connect(endCaption, &CaptionLabel::clicked, this, popup);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(menu);
    layout->addWidget(menuCaption);
    layout->addStretch(1);
    layout->addWidget(m_usuario);
    layout->addStretch(1);
    layout->addWidget(endCaption);
    layout->addWidget(end);
    return bar;
}

QWidget *FrmPrinc::buildTiles()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlIcones"));
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kTileSpacing);
    const QList<MenuTile> &tiles = MainMenu::tiles();
    for (int i = 0; i < tiles.size(); ++i) {
        const MenuTile &tile = tiles.at(i);
        auto *card = new QFrame(area);
        card->setObjectName(QStringLiteral("pnlTile"));
        QToolButton *icon = iconButton(tile.name, tile.name, tile.hint);
        // Reparented into the card so that the card's layout can hold it.
        icon->setParent(card);
        auto *caption = new CaptionLabel(tile.caption, card);
        caption->setObjectName(QStringLiteral("lbl") + tile.name);
        caption->setProperty("legenda", true);
        caption->setToolTip(tile.hint);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(true);
        // The icon and the caption carry separate targets, so a tile's picture and its text can
        // lead to different actions.
        const MenuTarget iconTarget = tile.icon;
        const MenuTarget captionTarget = tile.label;
        connect(icon, &QToolButton::clicked, this, [this, iconTarget] { activate(iconTarget); });
        connect(caption, &CaptionLabel::clicked, this, [this, captionTarget] { activate(captionTarget); });
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(8, 12, 8, 10);
        layout->setSpacing(6);
        layout->addWidget(icon, 0, Qt::AlignHCenter);
        layout->addWidget(caption);
        grid->addWidget(card, i / kTileColumns, i % kTileColumns);
        // Every used column gets the same stretch, so the cards share the width evenly.
        grid->setColumnStretch(i % kTileColumns, 1);
        // Kept so that fitToSize can resize every icon and caption together.
        m_tileIcons << icon;
        m_tileCaptions << caption;
    }
    return area;
}

QWidget *FrmPrinc::buildClockBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("barraRelogio"));
    bar->setAttribute(Qt::WA_StyledBackground);
    m_totalPac = new QLabel(bar);
    m_totalPac->setObjectName(QStringLiteral("totalPac"));
    m_data = new QLabel(bar);
    m_data->setObjectName(QStringLiteral("datahoje"));
    m_hora = new QLabel(bar);
    m_hora->setObjectName(QStringLiteral("hora"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->addWidget(m_totalPac);
    layout->addStretch();
    layout->addWidget(m_data);
    layout->addSpacing(24);
    layout->addWidget(m_hora);
    return bar;
}

// The icons grow with the screen: as large as seven cards across and two rows down allow.
// The captions take the largest font in which every word fits the card, and as many
// lines as the longest caption needs.
void FrmPrinc::fitToSize()
{
    // For example, a window 1366 pixels wide gives (1366 - 64 - 96) / 7 = 172 pixels per card.
    const int cardWidth = (width() - 2 * kMargin - (kTileColumns - 1) * kTileSpacing) / kTileColumns;
    // This leaves room for the card's side margins of 8 pixels each.
    const int captionWidth = cardWidth - 20;
    // With 172-pixel cards, byWidth is 172 * 10 / 19 = 90. A window 768 pixels high gives byHeight
    // = (768 - 330) * 10 / 32 = 136.
    const int byWidth = cardWidth * 10 / 19;
    const int byHeight = (height() - 330) * 10 / 32;
    // The smaller bound wins and is kept between 40 and 120; in this example min(90, 136) = 90
    // pixels.
    const int iconSize = std::clamp(std::min(byWidth, byHeight), 40, 120);

    QFont captionFont = font();
    captionFont.setBold(true);
    // Tries sizes from 11 pt down to 7 pt in half-point steps and stops at the first size where no
    // single word is wider than captionWidth. If no size fits, 7 pt stays.
    for (qreal points = 11.0; points >= 7.0; points -= 0.5) {
        captionFont.setPointSizeF(points);
        const QFontMetrics metrics(captionFont);
        bool fits = true;
        // Words are split on spaces because word wrap can break lines only there, so a single word
        // that is too wide would not fit on any line.
        for (const CaptionLabel *caption : std::as_const(m_tileCaptions))
            for (const QString &word : caption->text().split(QLatin1Char(' ')))
                fits = fits && metrics.horizontalAdvance(word) <= captionWidth;
        if (fits)
            break;
    }
    const QFontMetrics metrics(captionFont);
    int captionHeight = 0;
    // The tallest wrapped caption sets a fixed height for all captions, so captions line up across
    // a row; the 1000-pixel rectangle only leaves room for wrapping.
    for (const CaptionLabel *caption : std::as_const(m_tileCaptions))
        captionHeight = std::max(captionHeight, metrics.boundingRect(QRect(0, 0, captionWidth, 1000),
                                                                     Qt::TextWordWrap | Qt::AlignHCenter,
                                                                     caption->text()).height());
    for (QToolButton *icon : std::as_const(m_tileIcons))
        icon->setIconSize(QSize(iconSize, iconSize));
    for (CaptionLabel *caption : std::as_const(m_tileCaptions)) {
        caption->setFont(captionFont);
        caption->setFixedHeight(captionHeight + 2);
    }
}

void FrmPrinc::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToSize();
    // Keeps an open menu panel covering the whole window after a resize.
    m_panel->setGeometry(rect());
}

void FrmPrinc::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_hora->setText(common::formatTime(now.time()));
    m_data->setText(common::formatDate(now.date()));
}

void FrmPrinc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loginStarted) {
        m_loginStarted = true;
        // A zero timer lets the window finish showing before the modal login starts. The flag
        // stops later shows, such as restoring from minimised, from logging in again.
        QTimer::singleShot(0, this, &FrmPrinc::login);
    }
}

void FrmPrinc::login()
{
    FrmLogin dialog(m_session.db(), m_session.dialogs(), this);
    dialog.setSupportText(m_settings.supportText());
    // loginShown runs when the login dialog comes up.
    connect(&dialog, &FrmLogin::activated, this, &FrmPrinc::loginShown);
    if (dialog.exec() != QDialog::Accepted) {
        // A rejected login means the process must end.
        endProgram();
        return;
    }
    beginSession(dialog.usuario(), dialog.nome());
}

void FrmPrinc::beginSession(const QString &usuario, const QString &nome)
{
    // Also set here, so a session begun without login() still keeps showEvent from starting a
    // login.
    m_loginStarted = true;
    m_session.setUser(usuario, nome);
    initialiseOnce();
}

void FrmPrinc::initialiseOnce()
{
    // Startup, the texts and the templates are done only for the first session of this window.
    if (m_initialised)
        return;
    m_initialised = true;
    // A startup error is reported, and the lines below still fill in the texts and install the
    // templates.
    common::guarded(m_session.dialogs(), [&] { StartupService::initialise(m_session); });
    m_totalPac->setText(QString::number(m_session.patientCount()) + QStringLiteral(" Paciente(s) cadastrado(s)."));
    m_usuario->setText(QStringLiteral("Usuário logado - ") + m_session.usuario());
    showLaboratory();
    installTemplates();
}

void FrmPrinc::installTemplates()
{
    // install returns the templates that could not be installed, and all of them are listed in one
    // warning.
    const QStringList failed = TemplateSetup::install(m_session, m_settings.rootFolder());
    if (!failed.isEmpty())
        m_session.dialogs().warn(QStringLiteral("Não foi possível instalar os modelos de relatório:\n")
                                 + failed.join(QLatin1Char('\n')));
}

void FrmPrinc::showLaboratory()
{
    m_licenca->setText(m_session.lab(QStringLiteral("LICENCA")));
    const QString cnpj = m_session.lab(QStringLiteral("CNPJ"));
    // Without a CNPJ the label stays blank instead of showing the prefix alone.
    m_cnpj->setText(cnpj.isEmpty() ? QString() : QStringLiteral("CNPJ: ") + cnpj);
}

void FrmPrinc::activate(const MenuTarget &target)
{
    // A target with an empty right is open to every user.
    if (!target.right.isEmpty() && !m_session.hasRight(target.right)) {
        m_session.dialogs().warn(session::Session::noAccess());
        return;
    }
    switch (target.action) {
    case MenuAction::OpenScreen:
        openScreen(target.screen);
        break;
    case MenuAction::StockReport:
        printStock(false);
        break;
    case MenuAction::MinimumStockReport:
        printStock(true);
        break;
    case MenuAction::ShowUpdateBox:
        m_panel->showUpdateBox();
        break;
    }
}

void FrmPrinc::openScreen(const QString &name)
{
    common::guarded(m_session.dialogs(), [&] {
        // The registry's result decides what happens next: an unregistered name shows an
        // under-construction note, EndProgram passes the request on, and Closed does nothing.
        switch (m_screens.open(name, m_session, this)) {
        case ScreenRegistry::Result::NotRegistered:
            m_session.dialogs().inform(QStringLiteral("Em construção: ") + name);
            break;
        case ScreenRegistry::Result::EndProgram:
            endProgram();
            break;
        case ScreenRegistry::Result::Closed:
            break;
        }
    });
}

void FrmPrinc::printStock(bool minimumOnly)
{
    common::guarded(m_session.dialogs(), [&] {
        // minimumOnly chooses StockReports::minimumStock instead of StockReports::stock, and the
        // chosen report goes to the preview.
        m_session.dialogs().preview(minimumOnly ? StockReports::minimumStock(m_session) : StockReports::stock(m_session));
    });
}

// The transfer runs on its own thread while a progress box with "Cancelar" stays live.
void FrmPrinc::runUpdate()
{
    // These objects live only for this call, which returns once service.run gives an outcome.
    update::CurlDownloader network;
    update::BackgroundDownloader downloader(network);
    // The update is checked against the key the program carries, never one from a settings file.
    update::UpdateService service(downloader, update::UpdateVerifier());
    QProgressDialog progress(QStringLiteral("Baixando a atualização do Kestrova..."), QStringLiteral("Cancelar"), 0, 0,
                             this);
    progress.setObjectName(QStringLiteral("dlgProgressoUpdate"));
    progress.setWindowTitle(QStringLiteral("Update do Kestrova"));
    progress.setWindowModality(Qt::WindowModal);
    // Without auto-close or auto-reset, reaching the maximum neither hides the box nor clears
    // wasCanceled; only the busy hook shows and hides it.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    // reset stops the dialog from appearing on its own timer, so the busy hook decides when it is
    // shown.
    progress.reset();
    // Cancelling asks the downloader to stop, and from then on the progress callback also returns
    // false.
    connect(&progress, &QProgressDialog::canceled, &progress, [&downloader] { downloader.cancel(); });
    downloader.setProgress([&progress](qint64 received, qint64 total) {
        // Kilobytes keep the bar's range inside an int for any program size.
        progress.setMaximum(int(total / 1024));
        // For example, 2,500,000 of 5,000,000 bytes shows as 2441 of 4882. An unknown total of 0
        // leaves the range at 0 to 0, which shows a busy bar.
        progress.setValue(int(received / 1024));
        return !progress.wasCanceled();
    });
    service.setBusyHook([&progress](bool on) {
        if (on)
            progress.show();
        else
            progress.hide();
    });
    const update::UpdateService::Outcome outcome =
        service.run(m_settings.updateBaseUrl(), QCoreApplication::applicationFilePath(), m_session.dialogs());
    // Only an installed update ends the program; any other outcome leaves the session running.
    if (outcome == update::UpdateService::Outcome::Installed)
        endProgram();
}

void FrmPrinc::confirmEnd()
{
    FrmFim dialog(this);
    // Fechar accepts; Cancelar or closing the dialog returns to the main window.
    if (dialog.exec() == QDialog::Accepted)
        endProgram();
}

void FrmPrinc::endProgram()
{
    // This only emits the signal; whatever is connected to programEndRequested carries out the
    // end.
    emit programEndRequested();
}

} // namespace shell
