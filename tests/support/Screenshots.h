#pragma once

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QWidget>

// For the shot_* programs, run by hand under Xvfb to look at screens' layouts.

// The folder named on the command line (created), or the current folder.
inline QString screenshotFolder(int argc, char *argv[])
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    return folder;
}

enum class ShotSize { Own, Display };

// Shows the widget at its own size bounded by the display (or filling the display), lets
// it lay out and writes <folder>/<name>-<display w>x<display h>.png; prints the size
// shown and the minimum size, marked "TOO LARGE" when it does not fit the display.
inline void saveScreenshot(QWidget &widget, const QString &folder, const QString &name, ShotSize size = ShotSize::Own)
{
    const QSize display = QGuiApplication::primaryScreen()->availableGeometry().size();
    widget.resize(size == ShotSize::Display ? display : widget.size().boundedTo(display));
    widget.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString path =
        QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(screen.width()).arg(screen.height()));
    if (!widget.grab().save(path))
        qFatal("could not write %s", qPrintable(path));
    const QSize minimum = widget.minimumSizeHint();
    qInfo("%s shown %dx%d, minimum %dx%d%s", qPrintable(path), widget.width(), widget.height(), minimum.width(),
          minimum.height(), minimum.width() > display.width() || minimum.height() > display.height() ? " TOO LARGE" : "");
}
