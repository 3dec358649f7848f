#pragma once

#include "reception/ui/PickerDialog.h"

namespace reception {

// "C O N V Ê N I O S": FrmPegaconvIncluir, FrmPegaconvEditar.
class FrmPegaconv : public PickerDialog
{
    Q_OBJECT
public:
    FrmPegaconv(session::Session &session, const QString &variant, QWidget *parent = nullptr);
};

// "S O L I C I T A N T E S": FrmPegamedicoIncluir, FrmPegamedico, FrmPegamedicoEditar, FrmPegamedicoRep.
class FrmPegamedico : public PickerDialog
{
    Q_OBJECT
public:
    FrmPegamedico(session::Session &session, const QString &variant, QWidget *parent = nullptr);
};

} // namespace reception
