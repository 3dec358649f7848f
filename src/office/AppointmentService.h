#pragma once

#include "data/PageQuery.h"
#include "reports/PrintJob.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace session { class Session; }

namespace office {

// Appointments for sample collection (AGENDA): who comes, when, which exams as free text
// and how to reach the person. Not linked to requisitions; a person already registered
// at the reception can be copied in from the reception's list of people.
class AppointmentService
{
public:
    explicit AppointmentService(session::Session &session) : m_session(session) {}

    static QString knownPersonQuestion() { return QStringLiteral("Paciente já tem cadastro no Laboratório?"); }
    static QString invalidBirth() { return QStringLiteral("Data de nascimento inválida!"); }
    static QString invalidAppointmentDate()
    {
        return QStringLiteral("Data agendada inválida! Digite o dia no formato dd/mm/aaaa.");
    }
    static QString sexRequired() { return QStringLiteral("Preenchimento do sexo é obrigatório!"); }
    static QString incomplete() { return QStringLiteral("Cadastro incompleto ou inválido!"); }
    static QString deleteQuestion(const QString &nome)
    {
        return QStringLiteral("Excluir o cadastro de ") + nome + QStringLiteral(" ?");
    }
    static QString deletedActivity() { return QStringLiteral("Exclusão de agenda."); }

    // The columns an appointment screen edits, as stored.
    static const QStringList &editedColumns();

    // The appointments by DATA_AGENDA, read a page at a time.
    data::PageQuery list() const;
    // The reception's list of people: one line per name, birth date and patient number.
    static data::PageQuery people();
    // A new appointment filled from the person's first requisition (PACIENTE = paciente):
    // name, sex, birth date, contacts, address and PACIENTE, with this installation's
    // CODNET; the age is left to the birth date field. Empty when no requisition has it.
    QVariantMap fromPerson(const QString &paciente) const;
    // "IDADE": the reception's age text of the birth date on the day given.
    static QString age(const QDate &birth, const QDate &today);

    data::Rows read(qint64 id) const;
    // FrmAgenda "Gravar os dados": stored as typed, without checks and without the user.
    qint64 insert(const QVariantMap &values);
    // FrmAgendaEdit "Gravar os dados": name and sex required; NO_USUARIO is the user.
    void update(qint64 id, const QVariantMap &values);
    // "Excluir": the appointment and its log row ("Exclusão de agenda.", the deleted
    // name) go together or not at all.
    void remove(qint64 id);

    // frAgenda.fr3: the period's appointments as Estatdia by date, then name, and the
    // variables idata and fdata. An empty period prints an empty report.
    reports::PrintJob printJob(const QDate &from, const QDate &to) const;

private:
    data::Params valuesOf(const QVariantMap &values) const;
    session::Session &m_session;
};

} // namespace office
