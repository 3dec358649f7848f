#pragma once

#include "office/QuoteService.h"

#include <QDialog>

class QLineEdit;
class QTableView;
namespace common { class ListScreen; }
namespace session { class Session; }

namespace office {

// "O R Ç A M E N T O S": the quotes by name, read a page at a time; opens the quote
// screen on a new or the selected quote and deletes a quote.
class FrmOrcamVisual : public QDialog
{
    Q_OBJECT
public:
    explicit FrmOrcamVisual(session::Session &session, QWidget *parent = nullptr);

    common::ListScreen &list() { return *m_list; }

private:
    void openQuote(qint64 number);
    void remove(int row);

    session::Session &m_session;
    QuoteService m_service;
    QTableView *m_grid;
    QLineEdit *m_search;
    common::ListScreen *m_list;
};

} // namespace office
