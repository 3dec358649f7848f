#pragma once

#include "reports/PrintJob.h"
#include "reports/engine/Document.h"
#include "reports/engine/PackedPages.h"

#include <QDialog>

class Dialogs;
class QAction;
class QLabel;
class QSpinBox;

namespace reports {

class PageView;

// The modal report preview: page navigation, zoom, print, page set-up, PDF export and,
// when the caller allows it, e-mail.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    PreviewDialog(const Document &doc, const PrintJob &job, Dialogs &dialogs, QWidget *parent = nullptr);
    // A long report, its pages kept packed and unpacked as they are shown or printed.
    PreviewDialog(PackedPages pages, const PrintJob &job, Dialogs &dialogs, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    const PackedPages &pages() const { return m_pages; }
    PageView *pageView() const { return m_view; }

private:
    void print();
    void pageSetup();
    void exportPdf();
    void quickExport();
    void email();
    bool writePdf(const QString &path);
    void showPage(int index);
    QString suggestedPdfName() const;

    PackedPages m_pages;
    PrintJob m_job;
    Dialogs &m_dialogs;
    PageView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    struct PrinterHolder;
    std::unique_ptr<PrinterHolder> m_printer;
};

} // namespace reports
