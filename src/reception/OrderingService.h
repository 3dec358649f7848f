#pragma once

#include "data/Rows.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace session { class Session; }

namespace reception {

// The exams of one requisition at the reception: adding one exam or a whole group,
// priced from the plan's table, with its result lines, the support-laboratory and
// instrument marks and the requisition's totals; removing one; reopening a closed
// requisition. Every one of these writes is all or nothing.
class OrderingService
{
public:
    explicit OrderingService(session::Session &session) : m_session(session) {}

    static QString notRegistered() { return QStringLiteral("Código do Exame não cadastrado. Confira o código digitado!"); }
    static QString duplicate(const QString &descricao)
    {
        return QStringLiteral("O exame ") + descricao + QStringLiteral(" já foi cadastrada nesta requisição!");
    }
    static QString reopenQuestion() { return QStringLiteral("Requisição finalizada, deseja reabrir a requisição?"); }
    static QString removeQuestion(const QString &descricao)
    {
        return QStringLiteral("Deseja excluir o exame ") + descricao + QStringLiteral(" da requisição?");
    }

    static QString finalisedRefusal(const QString &codigoInt)
    {
        return QStringLiteral("A requisição %1 está finalizada: o caixa já foi lançado. "
                              "Reabra a requisição antes de incluir exames.").arg(codigoInt);
    }

    // PAGO "SIM" or "NÃO": exams are added only after reopening.
    static bool isFinalised(const QVariantMap &requisition);

    // How the procedure code is chosen: one exam, or a group's members.
    enum class Origin { Single, Group };
    // EXAME.COD, COD2, COD3 or COD4 by the plan's price table, or empty.
    static QString procedureColumn(const QString &cTab, Origin origin);

    // The active exam of that code with its report-line definitions (EXAME columns);
    // empty when the reception may not order it.
    QVariantMap orderable(const QString &exam);

    struct Added
    {
        enum class Status { Added, Duplicate, NotRegistered };
        Status status = Status::NotRegistered;
        QString descricao;          // the exam's description (stored one for a duplicate)
        bool askAdditionalData = false; // a urine exam going to a support laboratory
    };
    // "Gravar": the exam with its result lines, marks, observation, log row and totals.
    Added addExam(const QString &codigoInt, const QString &exam);
    // "Por Grupo": every member not yet ordered, in one go. Returns the descriptions of
    // the members already ordered, one for each; with addNew false only those are found.
    QStringList addGroup(const QString &codigoInt, const QString &grupo, bool addNew = true);

    // "Excluir": its log row, the totals, its result lines, row and free texts.
    void removeExam(const QString &codigoInt, const QString &exam);
    // Clears the payment and its cash entry so that exams can be added again.
    void reopen(const QString &codigoInt);

    // A double click on the pending-material column; clearing a mark also sets LANCADO
    // "P" unless clearingOnly.
    void toggleMaterialMark(const QString &codigoInt, const QString &exam, bool clearingOnly = false);
    // "Sair": exams marked "X" in DEP go back to "P".
    void markPendingOnLeaving(const QString &codigoInt);
    // "Dados adicionais sobre o exame": PESO, ALTURA, VOLUME, TEMPOD, MATERIALXML, GESTACIONAL.
    void saveAdditionalData(const QString &codigoInt, const QString &exam, const QVariantMap &values);

    data::Rows exams(const QString &codigoInt);
    QVariantMap requisition(const QString &codigoInt);
    // "Select  *  from grupos order by grupo".
    data::Rows groups();

private:
    session::Session &m_session;
};

} // namespace reception
