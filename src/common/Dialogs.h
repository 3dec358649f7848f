#pragma once

#include <QString>

// A report ready to be previewed. The report library's print job is one; Dialogs pass
// it on without knowing what it holds.
class PreviewRequest
{
public:
    virtual ~PreviewRequest() = default;
};

// Every question and message the user sees goes through this interface, so that
// services can ask mid-way and tests can answer with a script.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void inform(const QString &text) = 0;   // "Informação"
    virtual void warn(const QString &text) = 0;     // "Atenção"
    virtual void error(const QString &text) = 0;    // "Erro"
    // Yes/No box with "Sim"/"Não"; true only on "Sim".
    virtual bool ask(const QString &text) = 0;

    // Empty string when the user cancels. filter is a Qt name filter ("*.fdb").
    virtual QString chooseOpenFile(const QString &caption, const QString &filter,
                                   const QString &startPath = {}) = 0;
    virtual QString chooseSaveFile(const QString &caption, const QString &filter,
                                   const QString &startPath = {}) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &startPath = {}) = 0;
    // A colour as "#rrggbb", starting from initial (same form); empty when cancelled.
    virtual QString chooseColor(const QString &caption, const QString &initial) = 0;

    // Modal preview of a filled report template (print, PDF, e-mail where allowed).
    virtual void preview(const PreviewRequest &report) = 0;
};
