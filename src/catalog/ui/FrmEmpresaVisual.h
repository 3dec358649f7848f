#pragma once

#include "catalog/ui/CatalogListScreen.h"

namespace catalog {

// "C A D A S T R O  D E    E M P R E S A S": the companies.
class FrmEmpresaVisual : public CatalogListScreen
{
    Q_OBJECT
public:
    explicit FrmEmpresaVisual(Session &session, QWidget *parent = nullptr);
};

} // namespace catalog
