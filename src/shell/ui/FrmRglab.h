#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui { class FrmRglab; }

namespace session { class Session; }

namespace shell {

using session::Session;

// "R G L A B": the laboratory-wide patient counter.
class FrmRglab : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRglab(Session &session, QWidget *parent = nullptr);
    ~FrmRglab() override;

private:
    void reload();
    void save();

    std::unique_ptr<Ui::FrmRglab> ui;
    Session &m_session;
    QString m_loaded; // the counter as read, to tell whether another station moved it since
};

} // namespace shell
