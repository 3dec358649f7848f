#pragma once

#include "catalog/ProfessionalService.h"

#include <QDialog>

#include <memory>

namespace Ui { class FrmMedicos; }
namespace session { class Session; }

namespace catalog {

using session::Session;
class SingleRecordForm;

// A requesting professional's form; "Gravar" keeps it open.
class FrmMedicos : public QDialog
{
    Q_OBJECT
public:
    // id 0 opens a new professional.
    FrmMedicos(Session &session, int id, QWidget *parent = nullptr);
    ~FrmMedicos() override;

    // "Você tem certeza que deseja Excluir o(a) <nome>?", also the lists' question.
    static QString deleteQuestion(const QString &nome);

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::FrmMedicos> ui;
    Session &m_session;
    ProfessionalService m_service;
    SingleRecordForm *m_record;
};

// Opens a web or mail address in the desktop's own program; nothing for an empty box.
void openAddress(const QString &prefix, const QString &address);

} // namespace catalog
