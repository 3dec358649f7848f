#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// The contents of a file named by a path someone typed or picked (a logo, a signature, a
// report template), or why it was not read. Only a regular file of at most maxBytes is
// read: a pipe (FIFO) would block the program until something writes into it, a device may
// never end, and a huge file would exhaust memory. The check and the read happen on the
// same open file, so a file swapped for a pipe between the two is refused too.
struct TypedFile
{
    QByteArray bytes;
    QString problem; // a Portuguese sentence naming the path; empty when bytes were read

    bool ok() const { return problem.isEmpty(); }

    static TypedFile read(const QString &path, qint64 maxBytes);
};

} // namespace common
