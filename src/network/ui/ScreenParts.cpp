/*
 * Small widget helpers shared by the network screens: named buttons, a capped view of an exchange
 * file, and a web-page opener that can be replaced. The opener lives in a function-local static,
 * so a replacement lasts for the rest of the process.
 */
#include "network/ui/ScreenParts.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPushButton>

namespace network {

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void showFileStart(QPlainTextEdit *area, const QString &path)
{
    // At most 2 × 1024 × 1024 = 2,097,152 bytes are read. A file that cannot be opened leaves the
    // area's previous text as it was.
    constexpr qint64 kShownBytes = 2 * 1024 * 1024;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        area->setPlainText(QString::fromLatin1(file.read(kShownBytes)));
}

namespace {
// A function-local static, built on first use, holds the current opener; by default it hands the
// URL to the desktop's browser.
std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> current = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return current;
}
} // namespace

void openWebPage(const QUrl &url) { opener()(url); }

// Replaces the opener for every later openWebPage call in the process.
void setWebPageOpener(std::function<void(const QUrl &)> open) { opener() = std::move(open); }

} // namespace network
