#pragma once

#include "reception/RequisitionStore.h"

#include <QDate>
#include <QTime>

#include <optional>

namespace session { class Session; }

namespace reception {

// The four registration screens share one form; these are the points where they differ.
// Lista is the read-only view of a requisition from the list of clients.
enum class RegistrationKind { Incluir, Cadastro, Editar, Repete, Lista };

struct RegistrationTraits
{
    QString screenName;           // "FrmCadastroIncluir" ...
    bool newRow;                  // the row is stored by the first save
    bool completesPatientCode;    // the chosen post's number goes into the patient code
    bool logsNow;                 // a LOGS row stamped now on save
    bool logsVisitTime;           // a LOGS row stamped with the visit's date and time
    QString examScreen;           // the ordering screen "EXAMES" opens
    bool examsAfterSave;          // ... and a save opens at once
    QString planRefusal;          // "Localizar Convênio" refused with this text (empty: the picker)
    QString planPicker;           // the plan picker's variant
    QString doctorPicker;         // the professional picker's variant
    bool quickPlan;               // "Cadastro de Convênios" opens FrmConv2
    bool mailButton;              // the mail button opens the mail program
    bool orderedCompanies;        // companies listed by name
    bool readOnly;                // a view: nothing typed, nothing saved
    QString header;
};

const RegistrationTraits &traitsOf(RegistrationKind kind);

// Prepares, numbers, checks and saves a requisition of the registration screens.
class RegistrationService
{
public:
    explicit RegistrationService(session::Session &session) : m_session(session) {}

    static QString incomplete() { return QStringLiteral("Cadastro incompleto ou inválido!"); }

    // A new person's row, as "Novo " (five digits after "X"; six and no "X" for the
    // first person of an empty laboratory) or "Sem Cadastro" (six digits) prepares it:
    // web password, network name and code, provisional patient code from the raised
    // laboratory counter, today's date and the time.
    Record prepareNewPerson(bool sixDigits, const QDate &today = QDate::currentDate(),
                            const QTime &now = QTime::currentTime());
    // A known person's new visit: the data of the newest requisition of that patient
    // number and birth date, today's date, the time and the age on today.
    Record prepareKnownPerson(const QString &paciente, const QDate &birth, const QDate &today = QDate::currentDate(),
                              const QTime &now = QTime::currentTime());
    Record read(const QString &codigoInt);
    // The client list's notice when the person came back within "Prazo para retorno"
    // months of the newest visit; empty otherwise.
    QString returnNotice(const QString &paciente, const QDate &birth, int months,
                         const QDate &today = QDate::currentDate());

    struct Numbers
    {
        QString number;      // "Nr"
        QString code;        // "Nosso Código"
        QString patientCode; // "RGLAB", completed when the screen completes it
    };
    // Hands out the next requisition number of the post (every call consumes one).
    Numbers handOutCode(const QString &post, const QString &patientCode, bool completePatientCode);

    // Empty when the value is acceptable, else the message for the field.
    static QString checkSex(const QString &sex);
    // "Data de nascimento inválida!" for an empty, impossible or future date.
    static QString checkBirthDate(const QDate &birth, const QDate &today = QDate::currentDate());
    static bool isComplete(const Record &record);

    // The catalog's name of a professional (MEDICO.C_MEDI) or plan (CONVENIO.C_CONV) typed
    // by its code; nullopt when no such code is registered.
    std::optional<QString> professionalName(const QString &crm);
    std::optional<QString> planName(const QString &plan);
    static QString unknownProfessional(const QString &crm);
    static QString unknownPlan(const QString &plan);

    // Checks, completes (NO_MEDICO and D_CONV from the codes, FATURADO from the plan,
    // NO_USUARIO, EMPRESA_COD, ENTREGA) and stores the record; a new row is inserted
    // together with its log row. Texts are stored without surrounding spaces and the
    // e-mail in lower case. A professional or plan code that is not registered is refused,
    // unless a stored row keeps the one it already had (a professional deleted since).
    void save(Record &record, RegistrationKind kind, bool isNew);

    data::Rows posts();
    data::Rows priorities();
    data::Rows companies(bool byName);
    data::Rows postRow(const QString &post);

private:
    session::Session &m_session;
};

} // namespace reception
