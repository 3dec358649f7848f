/*
 * Exercises RecordState, a record screen's browse, edit and insert state machine, through scripted
 * scenarios. FakeScreen supplies the Screen callbacks over an in-memory list of IDs, and
 * ScriptedDialogs stands in for the confirmation and warning dialogs. Each data row starts a fresh
 * state, replays a space-separated list of steps, and then checks five things: the resulting mode,
 * the current row, how many saves were attempted, which dialog texts were shown, and which buttons
 * are enabled. The button letters come from letters(), so each expected string follows its fixed
 * order.
 */
#include "ScriptedDialogs.h"

#include "common/RecordState.h"

#include <QTest>

using common::RecordState;
using namespace Qt::StringLiterals;

// A screen over a list of IDs: saving a new record appends the next ID; saving may fail.
struct FakeScreen
{
    // The initial rows. transitions() trims this to the first "rows" entries, so 1 keeps only
    // {10}.
    QList<int> ids{10, 20, 30};
    bool complete = true;
    bool saveWorks = true;
    int saves = 0;
    int reloads = 0;
    // No show() call can leave -2: even an empty list is shown as -1. The final browsing check
    // therefore fails if start() never called show().
    int shown = -2;
    // The key handed to the next new record. Saving one onto {10, 20, 30} appends 100 at index 3,
    // which is the row the "Gravar on a complete new record" case expects.
    int nextId = 100;
    bool newShown = false;

    RecordState::Screen screen()
    {
        RecordState::Screen s;
        s.count = [this] { return int(ids.size()); };
        s.keyAt = [this](int row) { return QVariant(ids.at(row)); };
        s.rowOf = [this](const QVariant &key) { return int(ids.indexOf(key.toInt())); };
        // A negative row means a blank new record is on screen. That flag decides whether save()
        // appends or rewrites the shown row.
        s.show = [this](int row) {
            shown = row;
            newShown = row < 0;
        };
        s.isComplete = [this] { return complete; };
        // Counts every attempt, including failed ones; the "a refused save" case expects saves 1
        // for exactly that reason. A failed save returns an invalid QVariant. A new record gets
        // nextId, while an existing one returns its own key.
        s.save = [this]() -> QVariant {
            ++saves;
            if (!saveWorks)
                return {};
            if (newShown) {
                ids.append(nextId);
                return nextId++;
            }
            return ids.at(shown);
        };
        s.reload = [this] { ++reloads; };
        // Removes the entry at the shown row, so it relies on a record, not a blank new one, being
        // on screen.
        s.remove = [this] { ids.removeAt(shown); };
        s.deleteQuestion = [] { return u"Apagar?"_s; };
        s.incompleteMessage = u"Incompleto!"_s;
        return s;
    }
};

// Enabled buttons as letters: f first, p previous, n next, l last, N novo, G gravar,
// C cancelar, X excluir.
static QString letters(const RecordState::Buttons &b)
{
    QString out;
    // The letters are appended in this order only, so the expected strings must read f p n l N G C
    // X with the disabled ones left out.
    const std::pair<bool, QChar> all[] = {{b.first, u'f'}, {b.previous, u'p'}, {b.next, u'n'},    {b.last, u'l'},
                                          {b.novo, u'N'},  {b.gravar, u'G'},   {b.cancelar, u'C'}, {b.excluir, u'X'}};
    for (const auto &[on, letter] : all)
        if (on)
            out += letter;
    return out;
}

class TestRecordState : public QObject
{
    Q_OBJECT
private slots:
    void transitions_data()
    {
        QTest::addColumn<int>("rows");          // records in the list at the start
        QTest::addColumn<QString>("steps");     // space-separated steps after start()
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("answerYes");
        // Initial letter of the expected mode; transitions() looks it up in "BEI".
        QTest::addColumn<QString>("mode");      // B, E or I
        // The row the state reports at the end; -1 means no record, as in the empty list cases.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("buttons");

        const QStringList none;
        const QStringList incomplete{u"Incompleto!"_s};
        QTest::newRow("opening shows the first record")
            << 3 << u""_s << true << true << false << u"B"_s << 0 << 0 << none << u"nlNX"_s;
        QTest::newRow("an empty list offers Novo only")
            << 0 << u""_s << true << true << false << u"B"_s << -1 << 0 << none << u"N"_s;
        QTest::newRow("next while browsing moves without saving")
            << 3 << u"next"_s << true << true << false << u"B"_s << 1 << 0 << none << u"fpnlNX"_s;
        QTest::newRow("next on the last record stays")
            << 3 << u"last next"_s << true << true << false << u"B"_s << 2 << 0 << none << u"fpNX"_s;
        QTest::newRow("typing puts the record in editing")
            << 3 << u"edit"_s << true << true << false << u"E"_s << 0 << 0 << none << u"nlNGCX"_s;
        QTest::newRow("leaving a complete edited record saves it")
            << 3 << u"edit next"_s << true << true << false << u"B"_s << 1 << 1 << none << u"fpnlNX"_s;
        QTest::newRow("leaving an incomplete record is refused, nothing saved")
            << 3 << u"edit next"_s << false << true << false << u"E"_s << 0 << 0 << incomplete << u"nlNGCX"_s;
        QTest::newRow("Novo over an incomplete record is refused")
            << 3 << u"edit insert"_s << false << true << false << u"E"_s << 0 << 0 << incomplete << u"nlNGCX"_s;
        QTest::newRow("a refused save keeps the record in editing")
            << 3 << u"edit next"_s << true << false << false << u"E"_s << 0 << 1 << none << u"nlNGCX"_s;
        QTest::newRow("Novo disables moving, Novo and Excluir")
            << 3 << u"insert"_s << true << true << false << u"I"_s << 0 << 0 << none << u"GC"_s;
        QTest::newRow("moving is refused while inserting")
            << 3 << u"insert type next"_s << true << true << false << u"I"_s << 0 << 0 << none << u"GC"_s;
        QTest::newRow("Gravar on a complete new record shows it saved")
            << 3 << u"insert type save"_s << true << true << false << u"B"_s << 3 << 1 << none << u"fpNX"_s;
        QTest::newRow("Gravar on an incomplete new record warns and keeps it")
            << 3 << u"insert type save"_s << false << true << false << u"I"_s << 0 << 0 << incomplete << u"GC"_s;
        QTest::newRow("Cancelar drops the new record")
            << 3 << u"next insert type cancel"_s << true << true << false << u"B"_s << 1 << 0 << none << u"fpnlNX"_s;
        QTest::newRow("Cancelar reads the edited record again")
            << 3 << u"edit cancel"_s << true << true << false << u"B"_s << 0 << 0 << none << u"nlNX"_s;
        QTest::newRow("Gravar while browsing writes nothing")
            << 3 << u"save"_s << true << true << false << u"B"_s << 0 << 0 << none << u"nlNX"_s;
        QTest::newRow("Excluir answered Não keeps the record")
            << 3 << u"remove"_s << true << true << false << u"B"_s << 0 << 0 << QStringList{u"Apagar?"_s} << u"nlNX"_s;
        // With ids {10, 20, 30}, "last" moves to row 2 and the yes answer lets remove delete 30.
        // The state should then report row 1 and disable next and last.
        QTest::newRow("Excluir of the last record shows the one before")
            << 3 << u"last remove"_s << true << true << true << u"B"_s << 1 << 0 << QStringList{u"Apagar?"_s}
            << u"fpNX"_s;
        QTest::newRow("Excluir of the only record leaves an empty list")
            << 1 << u"remove"_s << true << true << true << u"B"_s << -1 << 0 << QStringList{u"Apagar?"_s} << u"N"_s;
    }
    void transitions()
    {
        QFETCH(int, rows);
        QFETCH(QString, steps);
        QFETCH(bool, complete);
        QFETCH(bool, saveWorks);
        QFETCH(bool, answerYes);
        QFETCH(QString, mode);
        QFETCH(int, row);
        QFETCH(int, saves);
        QFETCH(QStringList, messages);
        QFETCH(QString, buttons);

        FakeScreen fake;
        // mid(0, 0) yields an empty list, which is how the empty-list scenarios start.
        fake.ids = fake.ids.mid(0, rows);
        fake.complete = complete;
        fake.saveWorks = saveWorks;
        ScriptedDialogs dialogs;
        // Every question the state asks gets this same answer; the expected messages list the
        // texts the dialogs were asked to show.
        dialogs.answer(answerYes);
        RecordState state(dialogs, fake.screen());
        state.start();
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            // "edit" and "type" both call edited(); they differ only so the scenarios read
            // naturally for existing and new records.
            if (step == u"edit" || step == u"type")
                state.edited();
            else if (step == u"next")
                state.next();
            else if (step == u"last")
                state.last();
            else if (step == u"insert")
                state.insert();
            else if (step == u"save")
                state.save();
            else if (step == u"cancel")
                state.cancel();
            else if (step == u"remove")
                state.remove();
            else
                QFAIL(qPrintable(u"unknown step "_s + step));
        }
        const QString modes = u"BEI"_s;
        // The mode's integer value indexes "BEI", so the test assumes Browsing, Editing and
        // Inserting are declared in that order.
        QCOMPARE(modes.at(int(state.mode())), mode.at(0));
        QCOMPARE(state.row(), row);
        QCOMPARE(fake.saves, saves);
        QCOMPARE(dialogs.texts(), messages);
        QCOMPARE(letters(state.buttons()), buttons);
        // Only checked in Browsing, because while inserting the fake shows -1 while the state
        // still reports the row it came from, such as 0.
        if (state.mode() == RecordState::Mode::Browsing)
            QCOMPARE(fake.shown, row);
    }
};

QTEST_GUILESS_MAIN(TestRecordState)
#include "tst_recordstate.moc"
