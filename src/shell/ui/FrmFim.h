#pragma once

#include <QDialog>

namespace shell {

// The end dialog: "Fechar" (accepted) ends the program, "Cancelar e retornar" goes back.
class FrmFim : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFim(QWidget *parent = nullptr);
};

} // namespace shell
