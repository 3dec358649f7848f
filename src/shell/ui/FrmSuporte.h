#pragma once

#include <QDialog>

namespace shell {

// The installation's support contact (a setting of the installation), read-only.
class FrmSuporte : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSuporte(const QString &text, QWidget *parent = nullptr);
};

} // namespace shell
