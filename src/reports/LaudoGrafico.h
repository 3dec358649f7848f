#pragma once

#include "reports/DefinitionLimits.h"
#include "reports/engine/Report.h"

#include <QImage>

#include <memory>
#include <optional>

namespace reports {

// The result-range picture: binds a report to its result rows so that every result band
// shows the result against its reference range, and answers the text variable LaudoGrafico.
class TLaudoGraficoReport
{
public:
    struct Values
    {
        std::optional<double> result;
        std::optional<double> lim;
        std::optional<double> lsm;
    };

    explicit TLaudoGraficoReport(DefinitionLimits *limits = nullptr);
    ~TLaudoGraficoReport();

    void setLimits(DefinitionLimits *limits);

    // Binds report to the rows of dataset; a missing report or dataset does nothing.
    void bind(Report *report, const QString &dataset);

    // RESULTADO, LIM and LSM of a row, the limits taken from the definition when the row has none.
    Values valuesAt(const data::Rows &rows, int row);
    // Number of definition lookups answered by the limits source since the last binding.
    int lookups() const;

    static QImage picture(const Values &v);   // 180 x 28 pixels
    static QString text(const Values &v);     // the LaudoGrafico variable, 20 characters or empty

    static constexpr int kWidth = 180;
    static constexpr int kHeight = 28;

private:
    struct State;
    static Values readValues(State &state, const data::Rows &rows, int row);
    std::shared_ptr<State> m_state;
    DefinitionLimits *m_limits = nullptr;
    ReportHooks::VariableLookup m_previousVariable;
    ReportHooks::BeforePrint m_previousBeforePrint;
};

} // namespace reports
