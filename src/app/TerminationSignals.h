#pragma once

#include <QObject>

// Ends the program in order when the system asks it to (SIGTERM, SIGINT or SIGHUP on
// Unix: a shutdown, a closed terminal, kill): every event loop stops and main() closes
// the database. Must be made before the first database call: the database client sets
// handlers of its own only for signals nobody has claimed, and its handler shuts the
// engine down while the windows stay open over a dead connection. Does nothing on
// Windows, which ends a program through its windows.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
};
