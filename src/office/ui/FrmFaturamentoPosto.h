#pragma once

#include "office/ui/PeriodReportScreen.h"

namespace office {

// "Faturamento por Posto": the billing of one collection post in a period.
class FrmFaturamentoPosto : public PeriodReportScreen
{
    Q_OBJECT
public:
    explicit FrmFaturamentoPosto(session::Session &session, QWidget *parent = nullptr);
};

} // namespace office
