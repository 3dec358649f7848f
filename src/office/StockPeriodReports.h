#pragma once

#include "office/ReportPeriod.h"
#include "reports/PrintJob.h"

namespace session { class Session; }

namespace office {

// "Relatório de Estoque - Entradas" and "- Saídas": the receipts or withdrawals of a
// period, by date, for frEstEntrada.fr3 (dataset EstEntrada) or frEstSaida.fr3 (EstSaida).
class StockPeriodReports
{
public:
    explicit StockPeriodReports(session::Session &session) : m_session(session) {}

    reports::PrintJob receipts(const ReportPeriod &period) const;
    reports::PrintJob withdrawals(const ReportPeriod &period) const;

private:
    session::Session &m_session;
};

} // namespace office
