/*
 * Checks which widget common::dialogParent() picks as the parent of a box opened after a question.
 * Each row builds a main window, optionally shows a modal dialog over it, forces a chosen active
 * window, and then compares the object name of the picked widget. Whenever a modal screen is
 * showing it wins, whatever is active; without one, the active window is used.
 */
#include "common/ui/DialogParent.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

// Where a box or preview opened right after a question belongs: on the screen that asked.
class TestDialogParent : public QObject
{
    Q_OBJECT
private slots:
    void parent_data()
    {
        QTest::addColumn<QString>("active"); // what the window manager left active after the question
        QTest::addColumn<bool>("modalScreen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("main screen activated again: the modal screen that asked")
            << u"principal"_qs << true << u"EXAMES"_qs;
        QTest::newRow("nothing active yet: the modal screen that asked") << QString() << true << u"EXAMES"_qs;
        QTest::newRow("the screen itself active") << u"EXAMES"_qs << true << u"EXAMES"_qs;
        QTest::newRow("no modal screen: the active window") << u"principal"_qs << false << u"principal"_qs;
    }
    void parent()
    {
        QFETCH(QString, active);
        QFETCH(bool, modalScreen);
        QFETCH(QString, expected);
        QWidget main;
        main.setObjectName(u"principal"_qs);
        main.show();
        QDialog screen(&main);
        screen.setObjectName(u"EXAMES"_qs);
        if (modalScreen) {
            screen.setModal(true);
            screen.show();
            // QTRY_COMPARE keeps spinning the event loop until the dialog becomes the active modal
            // widget, because show() alone need not have made it so yet.
            QTRY_COMPARE(QApplication::activeModalWidget(), &screen);
        }
        // An empty name maps to no widget, so setActiveWindow(nullptr) leaves nothing active.
        QWidget *activated = active == u"principal"_qs ? &main : active == u"EXAMES"_qs ? static_cast<QWidget *>(&screen) : nullptr;
        QApplication::setActiveWindow(activated);
        QWidget *got = common::dialogParent();
        // A null result is compared as an empty name.
        QCOMPARE(got ? got->objectName() : QString(), expected);
    }
};

QTEST_MAIN(TestDialogParent)
#include "tst_dialogparent.moc"
