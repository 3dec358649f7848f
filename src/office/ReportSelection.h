#pragma once

#include "office/ReportPeriod.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace office {

// What a billing or statistics screen hands its report: the period, what its chooser
// shows and stands for (a plan, a post, a professional; none when nothing is chosen) and
// the "Faturado?" box.
struct ReportSelection
{
    ReportPeriod period;
    QString chosenText;   // as the chooser shows it (a plan's name, a post's name)
    QVariant chosenValue; // what it stands for (C_CONV, CO_POSTO, C_MEDI); null: none
    QString faturado;     // "Faturado?"

    bool chosen() const { return !chosenValue.isNull() && !chosenValue.toString().isEmpty(); }
};

// Told how far a long report got (parts done of total); answers false to stop it.
using ReportProgress = std::function<bool(int done, int total)>;

} // namespace office
