#pragma once

#include <QDialog>

namespace shell {

// The supplier's support hours and contact channels, read-only.
class FrmSuporte : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSuporte(QWidget *parent = nullptr);

    static QString text();
};

} // namespace shell
