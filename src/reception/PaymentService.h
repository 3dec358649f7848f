#pragma once

#include <QString>

namespace session { class Session; }

namespace reception {

// "Confirmar pagamento" and "Cancelar pagamento" of the requisition list, for users
// with the right FATURAMENTO.
class PaymentService
{
public:
    explicit PaymentService(session::Session &session) : m_session(session) {}

    static QString refusal() { return QStringLiteral("Usuário não autorizado a liberar financeiro!"); }
    static QString confirmed() { return QStringLiteral("Caixa fechado ou corrigido com sucesso!"); }

    // Marks the requisition paid and replaces its cash entries by one crediting the
    // amount paid at entry, dated on the registration day; all or nothing.
    void confirm(const QString &codigoInt);
    // Marks it unpaid; its cash entry stays.
    void cancel(const QString &codigoInt);

private:
    void checkRight() const;
    session::Session &m_session;
};

} // namespace reception
