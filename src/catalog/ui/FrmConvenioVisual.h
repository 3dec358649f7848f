#pragma once

#include "catalog/ui/CatalogListScreen.h"

namespace catalog {

// "CADASTRO DE CONVÊNIOS": the insurance plans; "Novo convênio" proposes the next code.
class FrmConvenioVisual : public CatalogListScreen
{
    Q_OBJECT
public:
    explicit FrmConvenioVisual(Session &session, QWidget *parent = nullptr);
};

} // namespace catalog
