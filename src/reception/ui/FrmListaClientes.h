#pragma once

#include "reception/ui/PickerDialog.h"

namespace reception {

// "C A D A S T R O  D E  P A C I E N T E S": the people already registered, from which a
// known person's new visit is registered ("Incluir") or a new person's ("Sem Cadastro").
class FrmListaClientes : public PickerDialog
{
    Q_OBJECT
public:
    explicit FrmListaClientes(session::Session &session, QWidget *parent = nullptr);

    void semCadastro();

protected:
    void choose(const QVariantMap &row) override;
};

// "R E L A Ç Ã O  D E  C L I E N T E S": every requisition by name; a double click shows
// it read-only (FrmCadastroLista).
class FrmListaClientesTodos : public PickerDialog
{
    Q_OBJECT
public:
    explicit FrmListaClientesTodos(session::Session &session, QWidget *parent = nullptr);

protected:
    void choose(const QVariantMap &row) override;
};

} // namespace reception
