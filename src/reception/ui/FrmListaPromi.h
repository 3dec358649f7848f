#pragma once

#include "reception/ui/PickerDialog.h"

namespace reception {

// "R E L A Ç Ã O  D E  P R O M I S S Ó R I A S": the stored promissory notes by name,
// searched by name or RGLAB; a double click shows the note to print it again.
class FrmListaPromi : public PickerDialog
{
    Q_OBJECT
public:
    explicit FrmListaPromi(session::Session &session, QWidget *parent = nullptr);

protected:
    void choose(const QVariantMap &row) override;
};

} // namespace reception
