#pragma once

#include "reports/PrintJob.h"

#include <QString>

namespace session { class Session; }

namespace reception {

// The patient's protocol: the receipt with the requisition's exams and amounts.
class ProtocolPrinter
{
public:
    explicit ProtocolPrinter(session::Session &session) : m_session(session) {}

    // frprotocolo2.fr3 on a laboratory printing on an ordinary printer ("Gráfica
    // normal"), frprotocolo.fr3 otherwise.
    static QString templateFor(const QString &impressora);
    // " || " before each description, in the dataset's order, and " |" after the last.
    static QString examList(const data::Rows &exams);
    // "%8.2f" with a decimal comma: eight characters, leading spaces.
    static QString amount(double value);

    reports::PrintJob job(const QString &codigoInt);

private:
    session::Session &m_session;
};

} // namespace reception
