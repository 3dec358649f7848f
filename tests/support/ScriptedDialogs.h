#pragma once

#include "common/Dialogs.h"
#include "reports/PrintJob.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Dialogs for tests: answers questions from a script and records every message.
class ScriptedDialogs : public Dialogs
{
public:
    struct Message
    {
        QString kind; // "inform", "warn", "error", "ask"
        QString text;
    };

    // Answers for the next ask() calls, in order; with the queue empty ask() answers "Não".
    void answer(bool yes) { answers.enqueue(yes); }
    // File names for the next choose* calls; empty means the user cancelled.
    void chooseFile(const QString &path) { files.enqueue(path); }

    void inform(const QString &text) override { messages.append({QStringLiteral("inform"), text}); }
    void warn(const QString &text) override { messages.append({QStringLiteral("warn"), text}); }
    void error(const QString &text) override { messages.append({QStringLiteral("error"), text}); }
    bool ask(const QString &text) override
    {
        messages.append({QStringLiteral("ask"), text});
        return answers.isEmpty() ? false : answers.dequeue();
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return nextFile(); }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return nextFile(); }
    QString chooseFolder(const QString &, const QString &) override { return nextFile(); }
    // The colour the next chooseColor() picks; with none queued the user cancels.
    void pickColor(const QString &name) { colors.enqueue(name); }
    QString chooseColor(const QString &, const QString &) override { return colors.isEmpty() ? QString() : colors.dequeue(); }
    void preview(const PreviewRequest &report) override
    {
        if (const auto *job = dynamic_cast<const reports::PrintJob *>(&report))
            previews.append(*job);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() { messages.clear(); previews.clear(); }

    QList<Message> messages;
    QList<reports::PrintJob> previews;
    QQueue<bool> answers;
    QQueue<QString> files;
    QQueue<QString> colors;

private:
    QString nextFile() { return files.isEmpty() ? QString() : files.dequeue(); }
};
