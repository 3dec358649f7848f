#pragma once

#include "catalog/ui/CatalogListScreen.h"

namespace catalog {

// "C A D A S T R O  D E  P R O F I S S I O N A I S": the requesting professionals.
class FrmMedicoVisual : public CatalogListScreen
{
    Q_OBJECT
public:
    explicit FrmMedicoVisual(Session &session, QWidget *parent = nullptr);
};

} // namespace catalog
