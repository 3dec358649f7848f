#pragma once

#include "catalog/TubeService.h"

#include <QDialog>

#include <memory>

class RowsModel;
namespace Ui { class FrmTubo; }
namespace session { class Session; }

namespace catalog {

using session::Session;
class TableRecordForm;

// "Tubos": the collection tubes, edited in the boxes above their grid.
class FrmTubo : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTubo(Session &session, QWidget *parent = nullptr);
    ~FrmTubo() override;

public slots:
    void reject() override;

private:
    void shown(int row);

    std::unique_ptr<Ui::FrmTubo> ui;
    Session &m_session;
    TubeService m_service;
    RowsModel *m_model;
    TableRecordForm *m_record;
};

} // namespace catalog
