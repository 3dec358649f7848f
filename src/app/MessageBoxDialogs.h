#pragma once

#include "common/Dialogs.h"

class QWidget;

// The application's Dialogs: modal message boxes with the Portuguese captions
// ("Informação", "Atenção", "Erro", "Confirmar", "Sim"/"Não"), file pickers, and the
// report preview.
class MessageBoxDialogs : public Dialogs
{
public:
    void inform(const QString &text) override;
    void warn(const QString &text) override;
    void error(const QString &text) override;
    bool ask(const QString &text) override;
    QString chooseOpenFile(const QString &caption, const QString &filter, const QString &startPath) override;
    QString chooseSaveFile(const QString &caption, const QString &filter, const QString &startPath) override;
    QString chooseColor(const QString &caption, const QString &initial) override;
    QString chooseFolder(const QString &caption, const QString &startPath) override;
    void preview(const PreviewRequest &report) override;
};
