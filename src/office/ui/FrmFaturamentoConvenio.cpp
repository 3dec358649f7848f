/*
 * Adds a bar chart to the plan-billing period report: the constructor puts a QChartView in the
 * screen's extra area and redraws whenever the plan chooser or the end date changes. redraw reads
 * the chosen plan's monthly billing up to the period's end, or up to today when that end is not a
 * valid date, into m_months. It then builds a new chart with one bar per month labelled MM/yy,
 * sizing the y axis from MoneyAxis::forHighest of the highest value.
 */
#include "office/ui/FrmFaturamentoConvenio.h"

#include "office/ui/BillingScreenDefinition.h"

#include "office/MoneyAxis.h"

#include "common/Formats.h"
#include "common/ui/DateField.h"
#include "common/ui/ErrorGuard.h"
#include "session/Session.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QValueAxis>
#include <QVBoxLayout>

namespace office {

FrmFaturamentoConvenio::FrmFaturamentoConvenio(session::Session &session, QWidget *parent)
    : PeriodReportScreen(session, billingDefinition(session, BillingReports::Report::PlanBilling), parent)
{
    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("graficoMeses"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(220);
    extraArea()->addWidget(m_view);
    connect(chooser(), &QComboBox::currentIndexChanged, this, &FrmFaturamentoConvenio::redraw);
    connect(endDate(), &QLineEdit::editingFinished, this, &FrmFaturamentoConvenio::redraw);
    // Draws once at construction, so the chart area is never empty; with no plan chosen it shows
    // the prompt title.
    redraw();
    resize(760, 560);
}

void FrmFaturamentoConvenio::redraw()
{
    const ReportSelection s = selection();
    const QDate last = s.period.to.isValid() ? s.period.to : QDate::currentDate();
    m_months.clear();
    // With no plan chosen m_months stays empty, so the chart has no bars and its axis is scaled
    // from a top of 0.
    if (s.chosen())
        common::guarded(session().dialogs(),
                        [&] { m_months = BillingReports(session()).monthlyBilling(s.chosenText, last); });

    auto *chart = new QChart;
    chart->setTitle(s.chosen() ? QStringLiteral("Faturamento de %1 nos últimos 12 meses (R$)").arg(s.chosenText)
                               : QStringLiteral("Escolha o convênio para ver os últimos 12 meses"));
    chart->legend()->hide();
    auto *set = new QBarSet(QStringLiteral("R$"));
    QStringList labels;
    double top = 0;
    for (const auto &[month, value] : m_months) {
        *set << value;
        labels << month.toString(QStringLiteral("MM/yy"));
        top = std::max(top, value);
    }
    auto *series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    const MoneyAxis axis = MoneyAxis::forHighest(top);
    y->setRange(0, axis.top);
    y->setTickCount(axis.ticks);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // setChart does not delete the chart it replaces, so the old one is deleted here, only after
    // the view holds the new one.
    QChart *old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

} // namespace office
