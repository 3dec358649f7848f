#pragma once

#include "data/Db.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

namespace exchange {

// Writes returned values into result lines inside one import's transaction. A line is
// found by requisition, exam and the key the outside party knows it by (RESULT.ALVARO,
// DB, PARDINI, CAMILO or INTERFACE); the first such line in written order takes the value.
// Each requisition's PACIENTE row is locked before its lines are read, as every write of a
// requisition's rows does. A line whose exam was already released (RESULTDIA.DEP "X") is
// never overwritten.
class ResultLineWriter
{
public:
    enum class Outcome { Stored, Released, Unmatched };
    struct Result
    {
        Outcome outcome = Outcome::Unmatched;
        QVariantMap line; // the line as it was before the value (C_EXAME, RESULTADO, RESULTADO1, INTERFACE)
    };

    // keyColumn is one of the fixed column names above, never text from a file.
    ResultLineWriter(data::Transaction &tx, const QString &keyColumn) : m_tx(tx), m_keyColumn(keyColumn) {}

    // Decides at once; the line itself is written by flush().
    Result store(const QString &codigoInt, const QString &cExame, const QString &key, const QString &value);
    // Writes the values stored so far, many lines per statement (ten thousand single
    // updates cost more than the rest of an import). Call it before the commit.
    void flush();

private:
    struct Line
    {
        QVariant id;
        QString cExame;
        QString key;
        bool released = false;
        QVariantMap before;
    };
    const QList<Line> &linesOf(const QString &codigoInt);

    data::Transaction &m_tx;
    QString m_keyColumn;
    QHash<QString, QList<Line>> m_lines; // per requisition, read once under its lock
    QHash<qint64, QString> m_pending;    // line ID -> value not written yet (the last one wins)
};

} // namespace exchange
