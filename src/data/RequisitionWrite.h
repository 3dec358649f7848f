#pragma once

#include "data/Db.h"

#include <QString>
#include <QVariantMap>

#include <functional>

namespace data {

// One write that decides on a requisition's state: its exams, totals, payment, release or
// exchange marks. Several workstations write the same requisition, so the write opens its
// transaction by locking the requisition's PACIENTE row: a second workstation doing the
// same waits for the first to commit and then reads what it left, instead of deciding on
// a copy that is already stale. The row handed to the write is read under the lock, and
// totals are recomputed from the stored exams, never taken from a screen.
//
//     data::RequisitionWrite::run(db, code, [&](data::RequisitionWrite &w) {
//         if (w.text("PAGO") != u"NÃO") throw common::TextError(...);
//         w.tx().exec(...);
//     });                                   // committed by run()
class RequisitionWrite
{
public:
    // Starts the transaction and locks the row; refuses a requisition that is not there.
    RequisitionWrite(Db &db, const QString &codigoInt);

    // Runs write on the locked requisition and commits. Waiting for another workstation's
    // lock and finding the row changed starts again (each time another workstation has
    // finished its write), as does a conflict after the lock, which the lock cannot
    // prevent; a row held through a whole lock timeout ends the wait at once (see
    // data::ConflictRetry). What still fails is told in Portuguese.
    static void run(Db &db, const QString &codigoInt, const std::function<void(RequisitionWrite &)> &write);

    Transaction &tx() { return m_tx; }
    const QString &code() const { return m_code; }
    // The requisition's columns (upper case) as read under the lock.
    const QVariantMap &row() const { return m_row; }
    QVariant value(const char *column) const { return m_row.value(QLatin1String(column)); }
    QString text(const char *column) const;
    double number(const char *column) const { return value(column).toDouble(); }
    // Reads the row again, for a step that depends on what an earlier step wrote.
    void reread();

    // PRECO, US and T_EXAME from the exams stored in RESULTDIA, then the row read again.
    void recomputeTotals();
    // The same for a requisition the caller's transaction has just written (a new one).
    static void recomputeTotals(Executor &tx, const QString &codigoInt);

    void commit() { m_tx.commit(); }

    // Locks one requisition's PACIENTE row inside a caller's transaction that writes the
    // rows of many requisitions at once (an exchange file's marks or values), and returns
    // the row as read under the lock; an empty map when the requisition is gone.
    static QVariantMap lockIn(Transaction &tx, const QString &codigoInt);

    // The two moments of run() at which a test may hold a write open, on this thread: just
    // after the lock (nothing written yet) and just before the commit (everything written).
    // It lets a test start a second workstation while the first is in the middle.
    enum class Moment { Locked, Committing };
    static void setPause(std::function<void(Moment)> pause);

    static QString gone(const QString &codigoInt)
    {
        return QStringLiteral("A requisição %1 não existe mais: foi excluída em outra estação de trabalho.")
            .arg(codigoInt);
    }
    static QString busy(const QString &codigoInt)
    {
        return QStringLiteral("A requisição %1 está sendo alterada em outra estação de trabalho. "
                              "Aguarde alguns segundos e tente novamente.")
            .arg(codigoInt);
    }
    static QString changedMeanwhile(const QString &codigoInt)
    {
        return QStringLiteral("A requisição %1 foi alterada em outra estação de trabalho ao mesmo tempo. "
                              "Confira os dados e tente novamente.")
            .arg(codigoInt);
    }

private:
    Transaction m_tx;
    QString m_code;
    QVariantMap m_row;
};

} // namespace data
