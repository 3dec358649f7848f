/*
 * Builds the note that a release writes into the observation, and the messages the screen shows
 * afterwards. Each entry screen combines the same pieces in its own order and trimming: the
 * earlier observation, a heading with one CRLF-ended line per earlier result, and the signature.
 */
#include "results/ReleaseNote.h"

#include "common/Formats.h"

namespace results {

namespace {

const QString kCrlf = QStringLiteral("\r\n");

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString historyBlock(const QList<HistoryLine> &history)
{
    // The block ends with CRLF, so the signature that follows always starts its own line.
    QString block = ReleaseNote::heading() + kCrlf;
    for (const HistoryLine &line : history)
        block += ReleaseNote::historyLine(line) + kCrlf;
    return block;
}

} // namespace

QString ReleaseNote::historyLine(const HistoryLine &line)
{
    // Example: "HB", "13,2", "g/dL" gives "HB: 13,2 g/dL - Exame realizado no dia: " followed by
    // the formatted date.
    return QStringLiteral("%1: %2 %3 - Exame realizado no dia: %4")
        .arg(line.texto, line.resultado, line.unidade, common::formatDate(line.data));
}

QString ReleaseNote::note(EntryScreen screen, const QString &obs, bool withHistory, const QList<HistoryLine> &history,
                          const QString &userName)
{
    const bool found = withHistory && !history.isEmpty();
    const QString signed_ = signature(userName);
    switch (screen) {
    case EntryScreen::Requisition: {
        // Appends to what is there: releasing again adds a further note.
        const QString before = blank(obs) ? obs : obs + kCrlf + kCrlf;
        return before + (found ? historyBlock(history) : QString()) + signed_;
    }
    case EntryScreen::Exam:
        if (found)
            return historyBlock(history) + signed_;
        if (!withHistory)
            return signed_;
        return blank(obs) ? signed_ : obs.trimmed() + kCrlf + signed_;
    case EntryScreen::WorkbenchExam:
        if (found)
            return ((blank(obs) ? QString() : obs + kCrlf) + historyBlock(history)).trimmed() + kCrlf + signed_;
        return blank(obs) ? signed_ : obs.trimmed() + kCrlf + signed_;
    }
    // Reached only for a screen value that none of the cases names.
    return signed_;
}

QStringList ReleaseNote::messages(EntryScreen screen, const QString &examName, bool withHistory, bool historyFound)
{
    const QString exam = QStringLiteral("O exame \"") + examName + QStringLiteral("\"");
    if (screen == EntryScreen::Requisition)
        return {exam + QStringLiteral(" foi liberado.")};
    QString how;
    if (withHistory && historyFound)
        how = QStringLiteral(" foi liberado com histórico anterior.");
    else if (withHistory || screen == EntryScreen::WorkbenchExam)
        how = QStringLiteral(" foi liberado sem histórico anterior.");
    else
        how = QStringLiteral(" foi liberado sem adicionar histórico.");
    return {exam + how, saved()};
}

} // namespace results
