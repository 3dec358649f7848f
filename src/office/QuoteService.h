#pragma once

#include "data/PageQuery.h"
#include "reports/PrintJob.h"

#include <QString>

#include <functional>

namespace session { class Session; }

namespace office {

// How "Desconto" is read by "Calcular": an amount in reais or a percentage of the total.
enum class DiscountKind { Value, Percent };

// The totals "Calcular" stored: the field "Desconto" shows the amount afterwards.
struct QuoteTotals
{
    double preco = 0;
    double desconto = 0;
    double saldo = 0;
};

// Quotes (PACORCAM headers, ORCAM exam rows): a person and a plan, exams priced by the
// plan's table as the reception prices them, the discount and the print. Numbers come
// from CODIGOS.ORCAM, which holds the next number to hand out. Every action checks the
// right ORCAMENTO.
class QuoteService
{
public:
    explicit QuoteService(session::Session &session) : m_session(session) {}

    static QString invalidHeader()
    {
        return QStringLiteral("Cadastro inválido, preencha o nome do Paciente e do Convênio ou clique em cancelar!");
    }
    static QString unknownExam() { return QStringLiteral("Código do Exame não cadastrado. Confira o código digitado!"); }
    static QString invalidDiscount() { return QStringLiteral("Valor inválido, digite 0(zero)\n       para Desconto ou Sinal"); }
    static QString printQuestion() { return QStringLiteral("Deseja imprimir Orçamento?"); }
    static QString nothingToPrint() { return QStringLiteral("Não existe Orçamento para impressão!"); }
    static QString removeExamQuestion() { return QStringLiteral("Você tem certeza que deseja Excluir este EXAME?"); }
    static QString deleteQuestion(const QString &nome)
    {
        return QStringLiteral("Você tem certeza que deseja Excluir o Orçamento ") + nome + QStringLiteral("?");
    }
    static QString gone() { return QStringLiteral("Este orçamento não existe mais: foi excluído em outra estação de trabalho."); }

    // The quotes by NOME, read a page at a time.
    data::PageQuery list() const;
    // Headers a screen left without a number are removed when the list is shown again.
    void dropNumberless();
    // "Select * from Convenio": the plans offered in "Convênio", by name.
    data::Rows plans() const;

    // "Gravar o cadastro de orçamento" on a new header: the number is drawn and the header
    // written in one transaction, so two workstations never share a number and a failed
    // write hands its number back. Returns the number.
    qint64 create(const QString &nome, const QString &conv);
    // Tests only: called with the number drawn and the counter held, before the header.
    static inline std::function<void()> pauseAfterNumber;

    data::Rows header(qint64 number) const;
    // The quote's exams in the order they were added.
    data::Rows exams(qint64 number) const;
    // The exam whose C_EXAME is code, ignoring letter case (active or not); no row if none.
    data::Rows findExam(const QString &code) const;

    // "Gravar" of the exam part: the exam row priced for the quote's plan, ENTREGA raised
    // to the exam's delivery time and the price added to PRECO; refused for an unknown code.
    void addExam(qint64 number, const QString &code);
    // "Excluir" of the exam part: PRECO loses the exam's value and SALDO becomes PRECO.
    void removeExam(qint64 number, qint64 line);
    // "Calcular": total and discount as typed; "Percentual" turns the discount into an amount.
    QuoteTotals calculate(qint64 number, const QString &total, const QString &discount, DiscountKind kind);

    // "Excluir" of the list: the header and its exam rows together.
    void remove(qint64 number);

    // frOrcam.fr3 with frxOrcam (one row per exam, with the header's columns) and frxLab;
    // refused when the quote has no exam.
    reports::PrintJob printJob(qint64 number) const;

private:
    session::Session &m_session;
};

} // namespace office
