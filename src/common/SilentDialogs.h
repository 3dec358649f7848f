#pragma once

#include "common/Dialogs.h"

// Dialogs for a program run without anyone at the screen (a loader, a benchmark): nothing
// is shown and every question gets the same answer.
class SilentDialogs : public Dialogs
{
public:
    explicit SilentDialogs(bool answer = false) : m_answer(answer) {}

    void inform(const QString &) override {}
    void warn(const QString &) override {}
    void error(const QString &) override {}
    bool ask(const QString &) override { return m_answer; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QString chooseColor(const QString &, const QString &) override { return {}; }
    void preview(const PreviewRequest &) override {}

private:
    bool m_answer;
};
