#pragma once

#include <QString>

#include <functional>

class QUrl;

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace network {

// A push button with its object name, not taking Enter as the dialog's default.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption);

// Shows the start of a written exchange file (Latin-1) in a text area; a large file is
// cut for the screen, never for what is sent.
void showFileStart(QPlainTextEdit *area, const QString &path);

// Opens a page of the server in the workstation's default web browser; tests replace the
// browser with setWebPageOpener.
void openWebPage(const QUrl &url);
void setWebPageOpener(std::function<void(const QUrl &)> opener);

} // namespace network
