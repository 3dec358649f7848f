/*
 * Starts a new appointment, either from a known person picked in a paged list or on a blank form.
 * The constructor shows either the picker or the form, depending on knownPerson. choosePerson
 * fills the form through AppointmentService::fromPerson, swaps the picker for the form and enables
 * Gravar. save inserts the form's values and accepts the dialog when the insert succeeds. leave
 * rejects when nothing was started and otherwise saves, so m_started decides whether any store can
 * happen.
 */
#include "office/ui/FrmAgenda.h"

#include "office/ui/AppointmentForm.h"
#include "office/ui/AppointmentButtons.h"
#include "office/ui/ScreenParts.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "common/ui/ListScreen.h"
#include "common/ui/PickerKeys.h"
#include "common/ui/UpperCase.h"
#include "session/Session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace office {

FrmAgenda::FrmAgenda(session::Session &session, bool knownPerson, QWidget *parent)
    : QDialog(parent), m_session(session), m_service(session), m_started(!knownPerson)
{
    setObjectName(QStringLiteral("FrmAgenda"));
    auto *layout = new QVBoxLayout(this);
    addTitleBand(this, layout, QStringLiteral("C A D A S T R O  D A  A G E N D A"));

    // The person picker, over the form while it is shown.
    m_picker = new QWidget(this);
    m_picker->setObjectName(QStringLiteral("pnlPacientes"));
    auto *pickerLayout = new QVBoxLayout(m_picker);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    auto *pickerHead = new QHBoxLayout;
    auto *pickerTitle = new QLabel(QStringLiteral("C A D A S T R O  D E  P A C I E N T E S"), m_picker);
    pickerTitle->setProperty("papel", QStringLiteral("secao"));
    auto *closePicker = new QToolButton(m_picker);
    closePicker->setObjectName(QStringLiteral("btnFecharPacientes"));
    closePicker->setText(QStringLiteral("✕"));
    closePicker->setToolTip(QStringLiteral("Sair"));
    closePicker->setProperty("papel", QStringLiteral("icone"));
    pickerHead->addWidget(pickerTitle, 1);
    pickerHead->addWidget(closePicker);
    pickerLayout->addLayout(pickerHead);
    auto *search = new QHBoxLayout;
    auto *byName = new QLineEdit(m_picker);
    byName->setObjectName(QStringLiteral("edNomePaciente"));
    auto *byRglab = new QLineEdit(m_picker);
    byRglab->setObjectName(QStringLiteral("edRglab"));
    forceUpperCase(byName);
    forceUpperCase(byRglab);
    search->addWidget(new QLabel(QStringLiteral("Nome Paciente"), m_picker));
    search->addWidget(byName, 2);
    search->addWidget(new QLabel(QStringLiteral("RGLAB"), m_picker));
    search->addWidget(byRglab, 1);
    auto *select = new QToolButton(m_picker);
    select->setObjectName(QStringLiteral("btnSelecioneNome"));
    select->setText(QStringLiteral("Selecione nome"));
    select->setToolTip(QStringLiteral("Selecione nome"));
    search->addWidget(select);
    pickerLayout->addLayout(search);
    m_grid = new QTableView(m_picker);
    m_grid->setObjectName(QStringLiteral("gridPacientes"));
    pickerLayout->addWidget(m_grid, 1);
    layout->addWidget(m_picker, 1);

    common::ListScreen::Config config;
    config.columns = {{QStringLiteral("NOME"), QStringLiteral("NOME")},
                      {QStringLiteral("DATA_NASC"), QStringLiteral("DATA NASC"), RowsModel::Column::Date}};
    config.nameColumn = QStringLiteral("NOME");
    config.codeColumn = QStringLiteral("PACIENTE");
    // Every person of ten years of requisitions: read by pages on the name's index.
    config.pageQuery = [] { return AppointmentService::people(); };
    config.database = [this]() -> data::Executor & { return m_session.db(); };
    config.editar = [this](int row) { choosePerson(row); };
    // Which box was typed in last picks the column searched.
    auto *byCode = new QCheckBox(this);
    byCode->hide();
    m_people = new common::ListScreen(session.dialogs(), std::move(config), {.grid = m_grid, .byCode = byCode}, this);
    connect(byName, &QLineEdit::textEdited, this, [this, byCode](const QString &text) {
        byCode->setChecked(false);
        m_people->search(text);
    });
    connect(byRglab, &QLineEdit::textEdited, this, [this, byCode](const QString &text) {
        byCode->setChecked(true);
        m_people->search(text);
    });
    // PickerKeys ties the grid and both search boxes to choosePerson on the current row, the same
    // call the "Selecione nome" button makes.
    new common::PickerKeys(m_grid, {byName, byRglab}, [this] { choosePerson(m_people->currentRow()); }, this);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 0 is NOME, which stretches; DATA NASC keeps the width of its contents.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(select, &QToolButton::clicked, this, [this] { choosePerson(m_people->currentRow()); });
    // Closing the picker goes through leave, which only rejects while no person has been chosen.
    connect(closePicker, &QToolButton::clicked, this, &FrmAgenda::leave);

    m_form = new AppointmentForm(session.dialogs(), this);
    layout->addWidget(m_form, 1);
    AppointmentButtons *buttons = addAppointmentButtons(this, layout);
    connect(buttons->gravar, &QAbstractButton::clicked, this, &FrmAgenda::save);
    connect(buttons->cancelar, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(buttons->sair, &QAbstractButton::clicked, this, &FrmAgenda::leave);

    // For a known person the form stays hidden and Gravar stays disabled until choosePerson
    // succeeds.
    m_picker->setVisible(knownPerson);
    m_form->setVisible(!knownPerson);
    buttons->gravar->setEnabled(!knownPerson);
    m_gravar = buttons->gravar;
    // A new person's form starts with the laboratory's CODNET already set, and nothing else filled
    // in.
    if (!knownPerson) {
        QVariantMap values;
        values.insert(QStringLiteral("CODNET"), m_session.lab(QStringLiteral("CODNET")));
        m_form->setValues(values);
    }
    resize(900, 560);
}

void FrmAgenda::choosePerson(int row)
{
    // A negative row, as when the grid has no current row, chooses nothing.
    if (row < 0)
        return;
    // Only the PACIENTE code is taken from the list; the form's values come from the service.
    const QString paciente = m_people->rows().text(row, QStringLiteral("PACIENTE"));
    // If fromPerson throws, the statements after it in the lambda don't run. The picker stays up,
    // m_started stays false and Gravar stays disabled.
    common::guarded(m_session.dialogs(), [&] {
        m_form->setValues(m_service.fromPerson(paciente));
        m_started = true;
        m_picker->hide();
        m_form->show();
        m_gravar->setEnabled(true);
    });
}

void FrmAgenda::save()
{
    // save is public and is also reached through leave, so this check, not only the disabled
    // button, keeps an unstarted dialog from inserting.
    if (!m_started)
        return;
    // m_id changes only when insert returns. After a failed insert guarded reports false, the
    // dialog stays open and storedId() still gives -1.
    const bool stored = common::guarded(m_session.dialogs(), [&] { m_id = m_service.insert(m_form->values()); });
    if (stored)
        accept();
}

void FrmAgenda::leave()
{
    // With "Sim" answered and no person chosen there is no appointment: nothing to store.
    if (!m_started) {
        reject();
        return;
    }
    // Sair on a started appointment stores it; when storing fails the dialog stays open with the
    // typed values.
    save();
}

} // namespace office
