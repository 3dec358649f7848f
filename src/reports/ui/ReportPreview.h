#pragma once

#include "reports/engine/Document.h"
#include "reports/engine/PackedPages.h"

#include <optional>

class QWidget;
class Dialogs;

namespace reports {

struct PrintJob;

// Lays out the job and shows the modal preview; a missing or unreadable template is
// reported through dialogs.error naming the path.
void showPreview(QWidget *parent, const PrintJob &job, Dialogs &dialogs);

// The layout pass of a job; a progress box with the page count shows after progressDelayMs
// and can stop it (no document then, and no message). Errors go to dialogs.error.
std::optional<Document> layoutWithProgress(QWidget *parent, const PrintJob &job, Dialogs &dialogs,
                                           int progressDelayMs = 700);

// The same, page by page into packed pages: what the preview keeps of a long report.
std::optional<PackedPages> layoutPackedWithProgress(QWidget *parent, const PrintJob &job, Dialogs &dialogs,
                                                    int progressDelayMs = 700);

} // namespace reports
