/*
 * Keeps two tables by name, screen factories and record actions, filled at start-up and looked up
 * when one screen opens another. open builds the dialog, runs it modally and deletes it;
 * openScreen and runAction wrap the lookups and say "Em construção" when nothing answers.
 */
#include "session/ui/ScreenRegistry.h"

#include "common/Dialogs.h"
#include "session/Session.h"

#include <QDialog>

#include <memory>

namespace session {

void ScreenRegistry::add(const QString &name, Factory factory, Ending ending)
{
    // QMap::insert replaces: adding a name twice keeps the later factory.
    m_screens.insert(name, Entry{std::move(factory), ending});
}

bool ScreenRegistry::contains(const QString &name) const
{
    return m_screens.contains(name);
}

QStringList ScreenRegistry::names() const
{
    return m_screens.keys();
}

ScreenRegistry::Result ScreenRegistry::open(const QString &name, Session &session, QWidget *parent) const
{
    const auto it = m_screens.constFind(name);
    if (it == m_screens.cend())
        return Result::NotRegistered;
    // The unique_ptr deletes the dialog when open returns, after exec has ended.
    const std::unique_ptr<QDialog> screen(it->factory(session, parent));
    // A factory gives no screen when it could not build one; it has told the user why.
    if (!screen)
        return Result::Closed;
    const int code = screen->exec();
    // Only an accepted screen registered EndProgramWhenAccepted ends the program; a rejected one
    // gives Closed.
    if (it->ending == Ending::EndProgramWhenAccepted && code == QDialog::Accepted)
        return Result::EndProgram;
    return Result::Closed;
}

void ScreenRegistry::addAction(const QString &name, Action action)
{
    m_actions.insert(name, std::move(action));
}

bool ScreenRegistry::run(const QString &name, Session &session, QWidget *parent, const QString &key) const
{
    const auto it = m_actions.constFind(name);
    if (it == m_actions.cend())
        return false;
    (*it)(session, parent, key);
    return true;
}

bool openScreen(Session &session, const QString &name, QWidget *parent)
{
    const ScreenRegistry *screens = session.screens();
    // Closed and EndProgram both count as success here, and the EndProgram result is not passed on
    // to the caller.
    if (screens && screens->open(name, session, parent) != ScreenRegistry::Result::NotRegistered)
        return true;
    session.dialogs().inform(QStringLiteral("Em construção: ") + name);
    return false;
}

bool runAction(Session &session, const QString &name, const QString &key, QWidget *parent)
{
    const ScreenRegistry *screens = session.screens();
    if (screens && screens->run(name, session, parent, key))
        return true;
    session.dialogs().inform(QStringLiteral("Em construção: ") + name);
    return false;
}

} // namespace session
