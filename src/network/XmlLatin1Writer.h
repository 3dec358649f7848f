#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

namespace network {

// Writes an XML document straight to a device, element by element, in ISO-8859-1 (the
// encoding of the database and of the exchanged files), so a document of any size is
// written without being held in memory. Text is escaped; a character Latin-1 lacks is
// written as a character reference and a control character XML forbids as a blank.
class XmlLatin1Writer
{
public:
    explicit XmlLatin1Writer(QIODevice &device);

    // "<?xml version="1.0" encoding="ISO-8859-1"?>", with nothing after it.
    void declaration();
    void start(const char *name);
    void end();
    void element(const char *name, const QString &text);

    // False when the device refused a write.
    bool ok() const { return m_ok; }

    static QByteArray escaped(const QString &text);

private:
    void write(const QByteArray &bytes);

    QIODevice &m_device;
    QList<QByteArray> m_open;
    bool m_ok = true;
};

} // namespace network
