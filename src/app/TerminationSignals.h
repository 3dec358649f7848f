#pragma once

// Ends the program in order when the system asks it to (SIGTERM, SIGINT or SIGHUP on
// Unix: a shutdown, a closed terminal, kill): every event loop stops and main() closes
// the database. Call it first thing in main(), before any thread starts: the three
// signals are blocked in every thread the program will have, and one thread of its own
// waits for them and asks the event loops to stop. So no thread is ever interrupted by
// them, and the database client's own handlers never run (they shut the engine down
// from another thread, leaving the windows over a dead connection, and deadlock an
// attachment being closed). Does nothing on Windows, which ends a program through its
// windows.
void handleTerminationSignals();
