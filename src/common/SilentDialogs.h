#pragma once

#include "common/Dialogs.h"

namespace common {

// Dialogs for programs that run without anyone at the screen (the measuring programs and
// the fuzzing tools): every question is a yes, nothing is shown.
class SilentDialogs : public Dialogs
{
public:
    void inform(const QString &) override {}
    void warn(const QString &) override {}
    void error(const QString &) override {}
    bool ask(const QString &) override { return true; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QString chooseColor(const QString &, const QString &) override { return {}; }
    void preview(const PreviewRequest &) override {}
};

} // namespace common
