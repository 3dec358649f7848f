/*
 * Edits the laboratory-wide patient counter kept by RglabStore. The constructor loads it, "Gravar"
 * writes the typed value and "Cancelar" reloads it. The value read at the last load is kept and
 * handed to the store on every save, so a counter that another station moved in the meantime is
 * reported rather than overwritten. Each save that reaches the store ends with a fresh load.
 */
#include "shell/ui/FrmRglab.h"

#include "ui_FrmRglab.h"

#include "common/Dialogs.h"
#include "common/ui/ErrorGuard.h"
#include "data/DbError.h"
#include "session/Session.h"
#include "shell/RglabStore.h"

#include <QRegularExpressionValidator>

namespace shell {

FrmRglab::FrmRglab(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmRglab>()), m_session(session)
{
    ui->setupUi(this);
    // At most nine digits, so toLongLong in save always fits (nine digits stay far below 2^63).
    // Empty text still passes the validator, and save refuses it.
    ui->edRglab->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    connect(ui->btnGravar, &QPushButton::clicked, this, &FrmRglab::save);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &FrmRglab::reload);
    connect(ui->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // The counter is loaded before the dialog is first shown.
    reload();
}

FrmRglab::~FrmRglab() = default;

void FrmRglab::reload()
{
    common::guarded(m_session.dialogs(), [&] {
        m_loaded = RglabStore(m_session.db()).load();
        ui->edRglab->setText(m_loaded);
    });
}

void FrmRglab::save()
{
    const QString text = ui->edRglab->text().trimmed();
    if (text.isEmpty()) {
        m_session.dialogs().warn(QStringLiteral("Não posso gravar um registro incompleto!"));
        return;
    }
    bool saved = false;
    // The value from the last load goes along for comparison, and the store answers false when the
    // stored counter no longer matches it. A failure reported by guarded returns here, with no
    // reload.
    if (!common::guarded(m_session.dialogs(), [&] { saved = RglabStore(m_session.db()).save(text.toLongLong(), m_loaded, m_session.lab(QStringLiteral("CODNET"))); }))
        return;
    if (!saved)
        m_session.dialogs().warn(QStringLiteral("O RGLAB foi alterado por outra estação. Recarregue o RGLAB."));
    // Shows the counter as stored, with the numbers other stations took meanwhile.
    reload();
}

} // namespace shell
