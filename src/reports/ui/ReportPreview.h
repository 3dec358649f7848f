#pragma once

class QWidget;
class Dialogs;

namespace reports {

struct PrintJob;

// Lays out the job and shows the modal preview; a missing or unreadable template is
// reported through dialogs.error naming the path.
void showPreview(QWidget *parent, const PrintJob &job, Dialogs &dialogs);

} // namespace reports
