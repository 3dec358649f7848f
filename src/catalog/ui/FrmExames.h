#pragma once

#include "data/Rows.h"

#include <QDialog>
#include <QVariantMap>

#include <memory>

class QComboBox;
class QLineEdit;
namespace Ui { class FrmExames; }
namespace common { class RecordForm; }
namespace session { class Session; }

namespace catalog {

// The exam form ("CADASTRO DE EXAMES", window "KESTROVA"): one exam, new or stored, with
// its fifteen price-table pairs; opens the report layout and the long-report template of
// a saved exam.
class FrmExames : public QDialog
{
    Q_OBJECT
public:
    // An empty code opens a new exam.
    FrmExames(session::Session &session, const QString &code, QWidget *parent = nullptr);
    ~FrmExames() override;

    void reject() override;

private:
    void buildPricePairs();
    void fillLists();
    void reload();
    void showRow(int row);
    void edited();
    bool remindAndCheckCode();
    bool readRecord(QVariantMap &values);
    QVariant save();
    void checkCode();
    void updateSavedOnlyButtons();
    static void setChoice(QComboBox *box, const QString &value);

    std::unique_ptr<Ui::FrmExames> ui;
    session::Session &m_session;
    common::RecordForm *m_form;
    QString m_code;   // the exam shown once stored
    data::Rows m_row; // that exam (none while new)
    QList<QComboBox *> m_tabs;
    QList<QLineEdit *> m_values;
    bool m_loading = false;
    bool m_checkingCode = false;
};

} // namespace catalog
