#pragma once

#include "data/PageQuery.h"
#include "reports/PrintJob.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace session { class Session; }

namespace office {

// A movement typed into the box "L A N Ç A M E N T O S", as the user left it.
struct ManualMovement
{
    enum class Type { None, Credit, Debit }; // "Lançamento Tipo": none chosen, "CRÉDITO", "DÉBITO"
    Type type = Type::None;
    QDate date;          // "Data Lançamento"
    QString documento;   // "Documento"
    QString valor;       // "Valor R$", as typed
    QString historico;   // "Histórico"
};

// The laboratory's cash book (CAIXA): the movements of a period, its two prints, the
// deletion of a movement with its log row, and the manual credits and debits. Movements of
// requisitions are written by the reception; this book only reads them, deletes them one
// by one and adds manual ones. Each action checks its own right.
class CashBookService
{
public:
    explicit CashBookService(session::Session &session) : m_session(session) {}

    static QString invalidPeriod() { return QStringLiteral("Data Inválida. Digite uma data válida!"); }
    static QString invalidPrintPeriod() { return QStringLiteral("Escolha uma data válida!"); }
    static QString nothingToPrint() { return QStringLiteral("Não existe(m) paciente(s) para está data!"); }
    static QString nothingToDelete() { return QStringLiteral("Nenhum item para excluir!"); }
    static QString alreadyDeleted() { return QStringLiteral("Este item já foi excluído do caixa por outra estação."); }
    static QString busy()
    {
        return QStringLiteral("Outra estação de trabalho está alterando este item do caixa neste momento. "
                              "Aguarde alguns segundos e tente novamente.");
    }
    static QString deleteQuestion(const QString &historico)
    {
        return QStringLiteral("Você tem certeza que deseja Excluir o Item ") + historico + QStringLiteral("?");
    }
    static QString posted() { return QStringLiteral("Caixa lançando com sucesso!"); }
    static QString valueMissing() { return QStringLiteral("Informe o valor do lançamento em \"Valor R$\"."); }
    static QString legend()
    {
        return QStringLiteral("  CH - Cheque, DI - Dinheiro, PR - Pré-datado, CA - Cartão de Crédito , CV - Convênio  ");
    }

    // The datasets of both prints, by name, in the order they are read; frxLab first.
    static const QStringList &datasetNames();
    // The forms of payment a dataset holds ("CA" and "ca" for frxCartao); empty for
    // frxCaixa, which holds every movement.
    static QStringList formsOf(const QString &dataset);

    // The period's movements by DATA, then DOC, read a page at a time. An invalid date
    // (a box left blank) lists nothing.
    data::PageQuery query(const QDate &from, const QDate &to) const;
    // Refuses, with the listing's message, a period with a blank or impossible date.
    static void checkPeriod(const QDate &from, const QDate &to);

    // "Imprimir Caixa" and "Imprimir Caixa Detalhado": the six datasets of the period for
    // the template; refused when a date is missing or the period has no movement.
    reports::PrintJob printJob(const QDate &from, const QDate &to, const QString &templateFile) const;

    // "Excluir Item": the movement and its log row ("Exclusão do caixa: " + HISTORICO,
    // dated on the movement's day) go together or not at all. The movement is read again
    // under a lock, so the log names what was deleted, not what a screen showed.
    void remove(qint64 id);
    // Tests only: called by remove() with the movement locked, before its log row.
    static inline std::function<void()> pauseAfterLock;

    // "Salvar": a manual credit (FORMA "DI") or debit (FORMA "CX"), FATURADO "N".
    void post(const ManualMovement &movement);

private:
    session::Session &m_session;
};

} // namespace office
