#pragma once

#include "reception/RegistrationService.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace Ui { class FrmCadastro; }
namespace session { class Session; }

namespace reception {

// "C A D A S T R O  D E  R E Q U I S I Ç Õ E S": the one registration form, as
// FrmCadastroIncluir (a new person), FrmCadastro (a known person's new visit),
// FrmCadastroEditar and FrmCadastroRepete; the object name is the variant's.
class FrmCadastro : public QDialog
{
    Q_OBJECT
public:
    FrmCadastro(session::Session &session, RegistrationKind kind, Record record, QWidget *parent = nullptr);
    ~FrmCadastro() override;

    // The row as the screen holds it: what was prepared and stored, with what is typed.
    Record record() const;
    bool isNewRow() const { return m_isNew; }

    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void loadLists();
    void showRecord();
    void leavePost();
    bool leaveSex();
    bool leaveBirthDate();
    bool leaveCode(QLineEdit *codeBox, QLineEdit *nameBox, const QString &nameColumn,
                   const std::function<std::optional<QString>(const QString &)> &lookup,
                   const QString &unknownMessage);
    bool leaveProfessional();
    bool leavePlan();
    void findProfessional();
    void findPlan();
    void newProfessional();
    void newPlan();
    void sendMail();
    void openExams();
    void openScreen(const QString &name);

    std::unique_ptr<Ui::FrmCadastro> ui;
    session::Session &m_session;
    RegistrationKind m_kind;
    const RegistrationTraits &m_traits;
    RegistrationService m_service;
    Record m_record;
    bool m_isNew;
    Record m_stored; // the row as last read or saved
    QString m_numberedPost; // the post the new row's number was drawn from
};

} // namespace reception
