/*
 * Implements the application's Dialogs with modal Qt boxes and pickers, all parented to
 * common::dialogParent() so each opens over the current window. The message boxes share one helper
 * that adds a single literal "OK" button; ask() builds its own Yes/No box. Pickers return an empty
 * string when cancelled, and preview() passes report requests on to the report preview.
 */
#include "MessageBoxDialogs.h"

#include "common/ui/DialogParent.h"
#include "reports/PrintJob.h"
#include "reports/ui/ReportPreview.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Looked up on every call, so a box opened later follows whichever window is current then.
QWidget *parentWindow()
{
    return common::dialogParent();
}

void show(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // NoButton followed by an explicit button gives the literal caption "OK" instead of the
    // standard button's text.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parentWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void MessageBoxDialogs::inform(const QString &text)
{
    show(QMessageBox::Information, QStringLiteral("Informação"), text);
}

void MessageBoxDialogs::warn(const QString &text)
{
    show(QMessageBox::Warning, QStringLiteral("Atenção"), text);
}

void MessageBoxDialogs::error(const QString &text)
{
    show(QMessageBox::Critical, QStringLiteral("Erro"), text);
}

bool MessageBoxDialogs::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmar"), text, QMessageBox::NoButton, parentWindow());
    QPushButton *yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    // Both Enter and Escape answer "Não", so a stray key never confirms.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Closing the box any other way leaves clickedButton() different from yes, so the answer is
    // false.
    return box.clickedButton() == yes;
}

QString MessageBoxDialogs::chooseOpenFile(const QString &caption, const QString &filter, const QString &startPath)
{
    return QFileDialog::getOpenFileName(parentWindow(), caption, startPath, filter);
}

QString MessageBoxDialogs::chooseSaveFile(const QString &caption, const QString &filter, const QString &startPath)
{
    return QFileDialog::getSaveFileName(parentWindow(), caption, startPath, filter);
}

QString MessageBoxDialogs::chooseFolder(const QString &caption, const QString &startPath)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, startPath);
}

QString MessageBoxDialogs::chooseColor(const QString &caption, const QString &initial)
{
    // An initial text QColor cannot parse gives an invalid colour, and the dialog opens without a
    // preset.
    const QColor chosen = QColorDialog::getColor(QColor::fromString(initial), parentWindow(), caption);
    // Cancelling yields an invalid colour and so an empty string; otherwise the "#rrggbb" name.
    return chosen.isValid() ? chosen.name() : QString();
}

void MessageBoxDialogs::preview(const PreviewRequest &report)
{
    // Only a reports::PrintJob can be previewed; any other request does nothing.
    if (const auto *job = dynamic_cast<const reports::PrintJob *>(&report))
        reports::showPreview(parentWindow(), *job, *this);
}
