#pragma once

#include <QApplication>

class Dialogs;

// The application object. An error that escapes a screen's handler is shown in the
// standard error box and the screen stays open: no error ends the program by itself.
class KestrovaApplication : public QApplication
{
public:
    KestrovaApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Dialogs *m_dialogs = nullptr;
};
