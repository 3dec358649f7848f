#pragma once

#include <QMap>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace session {

class Session;

// The working screens by their documented names ("FrmSenhas", "Frmconfig" ...). Each
// subsystem adds its screens here at start-up, so the menu opens them without knowing them.
class ScreenRegistry
{
public:
    // Builds the screen; null when it cannot be opened (the factory has said why).
    using Factory = std::function<QDialog *(Session &session, QWidget *parent)>;
    // How the program goes on after the screen closes.
    enum class Ending {
        Continue,
        EndProgramWhenAccepted, // the screen's own "Salvar" ends the program ("Banco de dados")
    };
    enum class Result { NotRegistered, Closed, EndProgram };

    void add(const QString &name, Factory factory, Ending ending = Ending::Continue);
    bool contains(const QString &name) const;
    QStringList names() const;

    // Creates the screen, shows it modally and frees it when it closes.
    Result open(const QString &name, Session &session, QWidget *parent) const;

    // An action another subsystem offers on one record, without a screen of its own: the
    // workbench sends the selected requisition's report through the network's action.
    using Action = std::function<void(Session &session, QWidget *parent, const QString &key)>;
    void addAction(const QString &name, Action action);
    // False when no action of that name was registered.
    bool run(const QString &name, Session &session, QWidget *parent, const QString &key) const;

private:
    struct Entry
    {
        Factory factory;
        Ending ending;
    };
    QMap<QString, Entry> m_screens;
    QMap<QString, Action> m_actions;
};

// Opens a screen by its name through the session's registry, as one screen opens another;
// a screen not registered (or no registry, where a screen is built alone) says "Em
// construção: <name>" and gives false.
bool openScreen(Session &session, const QString &name, QWidget *parent);
// Runs a registered action on one record, or says "Em construção: <name>" and gives false.
bool runAction(Session &session, const QString &name, const QString &key, QWidget *parent);

} // namespace session
