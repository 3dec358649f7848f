#pragma once

#include <QString>

namespace session { class Session; }

namespace reception {

// "Confirmar exclusão": a requisition with its free texts, result lines, exams and cash
// entries goes, with a log row, in one transaction: a failing step leaves it whole.
class RequisitionDeletion
{
public:
    explicit RequisitionDeletion(session::Session &session) : m_session(session) {}

    static QString question() { return QStringLiteral("Confirmar a exclusão da Requisição!"); }

    void remove(const QString &codigoInt);

private:
    session::Session &m_session;
};

} // namespace reception
