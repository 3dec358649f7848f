#pragma once

#include "office/ui/PeriodReportScreen.h"

class QChartView;

namespace office {

// "Faturamento por Convênio": the billing of one plan in a period, and beside it the
// plan's billing in the twelve months up to the period's end, as bars, so the manager sees
// the trend before printing.
class FrmFaturamentoConvenio : public PeriodReportScreen
{
    Q_OBJECT
public:
    explicit FrmFaturamentoConvenio(session::Session &session, QWidget *parent = nullptr);

    // The months drawn now (tests look at them).
    const QList<QPair<QDate, double>> &months() const { return m_months; }

private:
    void redraw();

    QChartView *m_view = nullptr;
    QList<QPair<QDate, double>> m_months;
};

} // namespace office
