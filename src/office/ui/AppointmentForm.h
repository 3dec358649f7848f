#pragma once

#include <QVariantMap>
#include <QWidget>

class DateField;
class QLineEdit;
class QPlainTextEdit;
class Dialogs;

namespace office {

// The fields of an appointment, shared by the screens that add and edit one: each box is
// named "ed" + its AGENDA column. Leaving the birth date computes "Idade" (a blank date is
// refused); leaving "Sexo" empty is refused; the e-mail button opens the mail program.
class AppointmentForm : public QWidget
{
    Q_OBJECT
public:
    AppointmentForm(Dialogs &dialogs, QWidget *parent = nullptr);

    // The columns of AppointmentService::editedColumns(), as typed (blank dates and masked
    // boxes without digits are empty; a typed day that is no date is refused with a
    // common::Refusal); setValues shows a stored or copied row.
    QVariantMap values() const;
    void setValues(const QVariantMap &values);

    // The checks run when the birth date and the sex are left; true when they pass.
    bool checkBirth();
    bool checkSex();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addText(const QString &column, int maxLength);

    Dialogs &m_dialogs;
    QMap<QString, QLineEdit *> m_edits;
    DateField *m_dataAgenda;
    DateField *m_dataNasc;
    QPlainTextEdit *m_exames;
    QVariant m_codnet;
};

} // namespace office
