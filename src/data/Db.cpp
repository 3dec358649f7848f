/*
 * Wraps the Firebird OO API behind Db and Transaction. A connection is attached lazily; SQL with
 * named ':name' markers goes through toPositional, which yields positional text and the marker
 * names. That text is prepared once and cached, parameters are bound from QVariants into an input
 * message typed after the values, and rows come back as QVariants under upper-case column names.
 * Every FbException becomes a DbError carrying the status codes, so callers can test for
 * conflicts, lock timeouts and lost connections. Db runs each call in its own committed
 * transaction, while Transaction keeps one open until commit or rollback.
 */
#include "data/Db.h"

#include "common/Latin1.h"
#include "data/SqlText.h"

#include <firebird/Interface.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <cstring>
#include <limits>

using namespace Firebird;

namespace data {

namespace {

// Character set ids as Firebird reports them. OCTETS text is read and written as QByteArray;
// ISO8859_1 text is Latin-1 QString.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetIso8859_1 = 21;
// Prepared statements kept per attachment. Preparing a 129th distinct text frees the oldest one
// first.
constexpr int kStatementCacheSize = 128;
// Blobs are written and read in 32,768-byte pieces: a 70,000-byte value goes out as 32,768 +
// 32,768 + 4,464.
constexpr qsizetype kBlobSegment = 32 * 1024;
// The longest VARCHAR in bytes; also the most a text parameter can carry, whose length
// travels in 16 bits and would wrap past 65,535.
constexpr qsizetype kMaxVarcharBytes = 32765;

IMaster *master() { return fb_get_master_interface(); }

// Runs fn with a throwing status wrapper and turns Firebird's exception into DbError.
class Status
{
public:
    // Each Status owns its IStatus and disposes of it with the object. operator& lets '&st' hand
    // the throwing wrapper to any API call that expects a status pointer.
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    ThrowStatusWrapper *operator&() { return &m_wrapper; }

private:
    IStatus *m_status;
    ThrowStatusWrapper m_wrapper;
};

// Releases a reference-counted Firebird object when the scope ends, on every path.
template<typename T>
struct Released
{
    T *p;
    explicit Released(T *object) : p(object) {}
    ~Released()
    {
        if (p)
            p->release();
    }
    // Not copyable, so release runs exactly once for the object.
    Released(const Released &) = delete;
    Released &operator=(const Released &) = delete;
    T *operator->() const { return p; }
};

// A cursor closed on every path, so a failed fetch does not leave the cached
// statement with an open cursor for the rest of the transaction.
struct OpenCursor
{
    IResultSet *cursor;
    // If close fails, the cursor is released instead, so the handle is let go and no exception
    // leaves the destructor.
    ~OpenCursor()
    {
        if (!cursor)
            return;
        try {
            Status st;
            cursor->close(&st);
        } catch (const FbException &) {
            cursor->release();
        }
    }
    // The pointer is cleared only after a successful close; a throwing close leaves the cleanup to
    // the destructor.
    void close()
    {
        Status st;
        cursor->close(&st);
        cursor = nullptr;
    }
};

// A blob cancelled (when writing) or closed (when reading) unless finished.
struct OpenBlob
{
    IBlob *blob;
    // Cancel on an unfinished path discards a blob being written. If cancel fails, the blob is
    // released instead.
    ~OpenBlob()
    {
        if (!blob)
            return;
        try {
            Status st;
            blob->cancel(&st);
        } catch (const FbException &) {
            blob->release();
        }
    }
    // Cleared only after close succeeds, like OpenCursor::close.
    void close()
    {
        Status st;
        blob->close(&st);
        blob = nullptr;
    }
};

// NULL for SQL: an invalid QVariant and also an invalid date or time, which Qt 6
// does not count as null.
bool isSqlNull(const QVariant &v)
{
    // For example, a default-constructed QDate inside a valid QVariant is sent as NULL.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

// Bool counts as an integer here, so true is bound through SQL_INT64 as 1.
bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Errors after which the attachment is gone and the next call must attach again.
bool isConnectionLost(const DbError &e)
{
    // hasCode looks at every gds code collected from the status vector, not only the first one.
    return e.hasCode(isc_network_error) || e.hasCode(isc_net_read_err) || e.hasCode(isc_net_write_err)
        || e.hasCode(isc_shutdown) || e.hasCode(isc_att_shutdown) || e.hasCode(isc_conn_lost);
}

// Formats the whole status vector as text, then walks it in (kind, value) pairs and collects each
// isc_arg_gds code. The argument right after an isc_concurrent_transaction code is kept as the
// other transaction's id, whether it arrives as a number or as a string.
[[noreturn]] void throwDbError(const FbException &e)
{
    char buffer[4096];
    master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
    QList<qint64> codes;
    QString otherTransaction;
    const intptr_t *v = e.getStatus()->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        const intptr_t value = *v++;
        // True only while the last code collected is isc_concurrent_transaction, so only that
        // code's own arguments are taken.
        const bool ofConcurrent = !codes.isEmpty() && codes.last() == isc_concurrent_transaction;
        if (kind == isc_arg_gds)
            codes << qint64(value);
        else if (kind == isc_arg_cstring) // length, pointer
            ++v;
        else if (ofConcurrent && kind == isc_arg_number)
            otherTransaction = QString::number(value);
        else if (ofConcurrent && kind == isc_arg_string)
            otherTransaction = QString::fromLatin1(reinterpret_cast<const char *>(value));
    }
    // Values quoted in the message (a duplicate key) come in the connection's character set.
    throw DbError(QString::fromLatin1(buffer).trimmed(), codes, otherTransaction);
}

// Returns whatever fn returns, so it works for void and value-returning lambdas alike. Only
// FbException is translated; DbError and other exceptions pass through unchanged.
template<typename Fn>
auto guarded(Fn &&fn)
{
    try {
        return fn();
    } catch (const FbException &e) {
        throwDbError(e);
    }
}

// Refuses any character outside Latin-1 instead of letting toLatin1 substitute it. The message
// quotes the character and the first 80 characters of the text.
QByteArray toLatin1Checked(const QString &text)
{
    const qsizetype bad = common::firstNonLatin1(text);
    if (bad >= 0)
        throw DbError(QStringLiteral("O texto contém o caractere '%1', que o banco de dados não aceita "
                                     "(só são aceitos caracteres do conjunto Latin-1). Texto: %2")
                          .arg(common::characterAt(text, bad), text.left(80)));
    return text.toLatin1();
}

// Firebird dates are day counts from this day: 1858-11-18 encodes as 1, and 1858-11-16 as -1.
const QDate kEpoch(1858, 11, 17); // Firebird counts days from here

ISC_DATE encodeDate(const QDate &d) { return ISC_DATE(kEpoch.daysTo(d)); }
// ISC_TIME counts tenths of a millisecond. 00:00:01.500 is 1,500 ms and encodes as 15,000;
// decoding divides by 10, so any sub-millisecond digit is dropped.
ISC_TIME encodeTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
QDate decodeDate(ISC_DATE d) { return kEpoch.addDays(d); }
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

// Exact numerics arrive as an integer with a negative scale. For -12345 at scale -2: magnitude
// 12345, the point is inserted at 5 - 2 = 3, giving "-123.45". For 5 at scale -2: padding gives
// "005" and then "0.05". The magnitude is taken through quint64 so the smallest qint64 does not
// overflow.
QString scaledToText(qint64 value, int scale)
{
    const bool negative = value < 0;
    const quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude).rightJustified(-scale + 1, QLatin1Char('0'));
    digits.insert(digits.size() + scale, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

// Read committed with record versions. Read-only transactions, and any transaction when
// lockTimeout is 0 or less, fail at once on a lock conflict; otherwise they wait up to lockTimeout
// seconds.
ITransaction *startTransaction(IAttachment *attachment, bool readOnly, int lockTimeout)
{
    Status st;
    IXpbBuilder *tpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    // Disposes of the builder on every path, including a throwing insertTag.
    struct Disposer { IXpbBuilder *b; ~Disposer() { b->dispose(); } } disposer{tpb};
    tpb->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    if (readOnly || lockTimeout <= 0) {
        tpb->insertTag(&st, isc_tpb_nowait);
    } else {
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, lockTimeout);
    }
    return attachment->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
}

} // namespace

bool DbError::isConflict() const
{
    // A lock timeout counts as a conflict too, so isConflict is true whenever isLockTimeout is.
    return hasCode(isc_deadlock) || hasCode(isc_update_conflict) || hasCode(isc_lock_conflict)
        || hasCode(isc_lock_timeout);
}

bool DbError::isLockTimeout() const
{
    return hasCode(isc_lock_timeout);
}

bool DbError::isMissingDatabase() const
{
    // Any I/O error reported for the database file counts as a missing database.
    return hasCode(isc_io_error);
}

struct Db::Impl
{
    ConnectionSettings settings;
    IAttachment *attachment = nullptr;
    // Keyed by positional text, so two named SQL texts that convert to the same text share one
    // statement.
    QHash<QString, IStatement *> statements; // prepared, by positional SQL text
    QStringList statementOrder;              // oldest first, for eviction
    // Seconds. It applies to writing transactions begun after it is set.
    int lockTimeout = 10;

    ~Impl() { close(); }

    void attach();

    // Starts a transaction. A connection lost since the last call (the server restarted)
    // is only found out here; nothing of this call has reached the server yet, so the
    // dead attachment is dropped and attached again once.
    ITransaction *begin(bool readOnly)
    {
        // Does nothing when already attached.
        attach();
        try {
            return guarded([&] { return startTransaction(attachment, readOnly, lockTimeout); });
        } catch (const DbError &e) {
            if (!isConnectionLost(e))
                throw;
            // Closing also frees the cached statements, which belong to the dead attachment. If
            // the second attempt also fails, that error propagates.
            close();
            attach();
            return guarded([&] { return startTransaction(attachment, readOnly, lockTimeout); });
        }
    }

    // Frees each cached statement, then detaches. When free or detach fails, the object is
    // released instead, and the attachment is left null in every case.
    void close()
    {
        if (!attachment)
            return;
        Status st;
        for (IStatement *s : std::as_const(statements)) {
            try {
                s->free(&st);
            } catch (const FbException &) {
                s->release();
            }
        }
        statements.clear();
        statementOrder.clear();
        try {
            attachment->detach(&st);
        } catch (const FbException &) {
            attachment->release();
        }
        attachment = nullptr;
    }

    // Returns the cached statement for the same text. Otherwise it prepares with dialect 3 and
    // prefetched metadata. A text that fails to prepare is never cached, and eviction only happens
    // after a successful prepare.
    IStatement *prepare(ITransaction *tra, const QString &sql)
    {
        if (IStatement *cached = statements.value(sql))
            return cached;
        Status st;
        const QByteArray text = toLatin1Checked(sql);
        IStatement *statement = attachment->prepare(&st, tra, text.size(), text.constData(), 3,
                                                    IStatement::PREPARE_PREFETCH_METADATA);
        // Eviction follows the order of preparation, not of use: the first text inserted goes
        // first, even if it was just used.
        if (statements.size() >= kStatementCacheSize) {
            const QString oldest = statementOrder.takeFirst();
            if (IStatement *old = statements.take(oldest)) {
                try {
                    old->free(&st);
                } catch (const FbException &) {
                    old->release();
                }
            }
        }
        statements.insert(sql, statement);
        statementOrder << sql;
        return statement;
    }

    // Releases a statement without freeing it on the server; this is used before a script changes
    // metadata.
    void dropStatement(const QString &sql)
    {
        if (IStatement *s = statements.take(sql)) {
            statementOrder.removeAll(sql);
            s->release();
        }
    }

    // The input message for the statement's '?' markers, typed after the values given.
    struct Input
    {
        // meta is owned and released with the Input. buffer is the message laid out by meta's
        // offsets.
        IMessageMetadata *meta = nullptr;
        QByteArray buffer;
        ~Input()
        {
            if (meta)
                meta->release();
        }
    };

    // A text longer than the column it is written to or compared with: refused here in
    // Portuguese, before the server could cut it, or before its length, once past 16 bits,
    // could wrap into another length (or into NULL) on the way.
    static void refuseLongerThanColumn(IMessageMetadata *serverMeta, unsigned i, const QByteArray &bytes,
                                       const PositionalSql &sql)
    {
        Status st;
        // Clearing the low bit drops Firebird's nullable flag, so the type compares against the
        // plain SQL_ constants.
        const unsigned type = serverMeta->getType(&st, i) & ~1u;
        const bool text = type == SQL_VARYING || type == SQL_TEXT;
        // Every text column is single-byte (ISO8859_1 or OCTETS): bytes are characters.
        const qsizetype limit = text ? qsizetype(serverMeta->getLength(&st, i)) : kMaxVarcharBytes;
        if (bytes.size() <= limit)
            return;
        // The server does not name the column of a parameter; the statement does.
        QString field = columnOfMarker(sql.sql, int(i));
        // When the statement names no column for marker i, the upper-cased parameter name is shown
        // instead.
        if (field.isEmpty())
            field = sql.names.at(i).toUpper();
        throw DbError(QStringLiteral("O texto informado para o campo %1 tem %2 caracteres, mais do que os %3 "
                                     "que o campo aceita.")
                          .arg(field, QString::number(bytes.size()), QString::number(limit)));
    }

    // Pairs each marker with its value, then rebuilds the server's input metadata so each
    // non-NULL, non-blob marker is described by its value's own type. NULLs and blob markers keep
    // the server's description. The second pass fills the message: null flag -1 for NULL, 0
    // otherwise, and the value at its offset.
    void bind(Input &input, IStatement *statement, ITransaction *tra, const PositionalSql &sql, const Params &params)
    {
        Status st;
        Released<IMessageMetadata> serverMeta(statement->getInputMetadata(&st));
        const unsigned count = serverMeta->getCount(&st);
        // A marker count that differs from the name list is refused before any value is looked at.
        if (count != unsigned(sql.names.size())) {
            throw DbError(QStringLiteral("Número de parâmetros não confere na instrução: %1").arg(sql.sql));
        }
        QVariantList values;
        // Names are matched case-insensitively with a linear scan, and the first matching key in
        // params wins. A name used twice takes the same value twice.
        for (const QString &name : sql.names) {
            auto it = params.constBegin();
            for (; it != params.constEnd(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                    break;
            if (it == params.constEnd()) {
                throw DbError(QStringLiteral("Parâmetro não informado: :%1").arg(name));
            }
            values << it.value();
        }

        Released<IMetadataBuilder> builder(serverMeta->getBuilder(&st));
        // Text bytes are converted and length-checked once here, then reused when the message is
        // filled.
        QList<QByteArray> texts(count);
        for (unsigned i = 0; i < count; ++i) {
            const QVariant &v = values.at(i);
            // A blob marker takes any value as a blob, so its type description is left as is.
            const bool serverBlob = (serverMeta->getType(&st, i) & ~1u) == SQL_BLOB;
            if (isSqlNull(v) || serverBlob)
                continue; // keep the server's own description
            // Describes the marker as the value's own type; the server converts it.
            auto describe = [&](unsigned type, unsigned length, unsigned charSet = 0) {
                builder->setType(&st, i, type);
                builder->setLength(&st, i, length);
                builder->setCharSet(&st, i, charSet);
                builder->setSubType(&st, i, 0);
                builder->setScale(&st, i, 0);
            };
            switch (v.typeId()) {
            case QMetaType::QString:
            case QMetaType::QChar:
                texts[i] = toLatin1Checked(v.toString());
                refuseLongerThanColumn(serverMeta.p, i, texts[i], sql);
                // At least 1 byte is declared, so an empty string goes as a VARCHAR(1) carrying 0
                // bytes.
                describe(SQL_VARYING, std::max<unsigned>(1, texts[i].size()), kCharsetIso8859_1);
                break;
            case QMetaType::QByteArray:
                texts[i] = v.toByteArray();
                refuseLongerThanColumn(serverMeta.p, i, texts[i], sql);
                describe(SQL_VARYING, std::max<unsigned>(1, texts[i].size()), kCharsetOctets);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                describe(SQL_DOUBLE, sizeof(double));
                break;
            case QMetaType::QDate:
                describe(SQL_TYPE_DATE, sizeof(ISC_DATE));
                break;
            case QMetaType::QTime:
                describe(SQL_TYPE_TIME, sizeof(ISC_TIME));
                break;
            case QMetaType::QDateTime:
                describe(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                break;
            default:
                // Types outside the cases above that are not integers are refused, for example a
                // QVariantList.
                if (!isIntegerType(v.typeId()))
                    throw DbError(QStringLiteral("Tipo de valor não suportado para o parâmetro :%1 (%2).")
                                      .arg(sql.names.at(i), QString::fromLatin1(v.typeName())));
                describe(SQL_INT64, sizeof(ISC_INT64));
                break;
            }
        }
        // The rebuilt metadata supplies the offsets and message length used below.
        input.meta = builder->getMetadata(&st);

        // Zero-filled, so padding and unused bytes are defined.
        input.buffer = QByteArray(int(input.meta->getMessageLength(&st)), '\0');
        char *buf = input.buffer.data();
        for (unsigned i = 0; i < count; ++i) {
            const QVariant &v = values.at(i);
            auto *nullFlag = reinterpret_cast<short *>(buf + input.meta->getNullOffset(&st, i));
            char *field = buf + input.meta->getOffset(&st, i);
            if (isSqlNull(v)) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            const unsigned type = input.meta->getType(&st, i) & ~1u;
            switch (type) {
            case SQL_BLOB: {
                // A QByteArray is written raw; any other value is written as the Latin-1 bytes of
                // its string form.
                const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                              : toLatin1Checked(v.toString());
                ISC_QUAD id;
                OpenBlob blob{attachment->createBlob(&st, tra, &id, 0, nullptr)};
                for (qsizetype pos = 0; pos < bytes.size(); pos += kBlobSegment) {
                    const QByteArray part = bytes.mid(pos, kBlobSegment);
                    blob.blob->putSegment(&st, unsigned(part.size()), part.constData());
                }
                blob.close();
                // The column receives the blob id, not the data.
                std::memcpy(field, &id, sizeof id);
                break;
            }
            case SQL_VARYING: {
                // A 2-byte length followed by the bytes. refuseLongerThanColumn has already capped
                // the length at the column's size or 32,765, so it fits in ISC_USHORT.
                const QByteArray &bytes = texts.at(i);
                const auto len = ISC_USHORT(bytes.size());
                std::memcpy(field, &len, sizeof len);
                std::memcpy(field + sizeof len, bytes.constData(), bytes.size());
                break;
            }
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(field, &d, sizeof d);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE d = encodeDate(v.toDate());
                std::memcpy(field, &d, sizeof d);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME t = encodeTime(v.toTime());
                std::memcpy(field, &t, sizeof t);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                // The QDateTime's own date and time fields are stored without any time-zone
                // conversion.
                ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(field, &ts, sizeof ts);
                break;
            }
            case SQL_INT64: {
                const ISC_INT64 n = v.toLongLong();
                std::memcpy(field, &n, sizeof n);
                break;
            }
            default:
                throw DbError(QStringLiteral("Tipo de parâmetro não suportado (%1).").arg(type));
            }
        }
    }

    // Reads segments until the server reports no data; a segment longer than the buffer arrives
    // over several calls. Sub-type 1 (text) is decoded as Latin-1; anything else is returned as
    // bytes.
    QVariant readBlob(ITransaction *tra, const ISC_QUAD &id, bool text)
    {
        Status st;
        ISC_QUAD blobId = id;
        OpenBlob blob{attachment->openBlob(&st, tra, &blobId, 0, nullptr)};
        QByteArray bytes;
        char chunk[kBlobSegment];
        for (;;) {
            unsigned got = 0;
            const int rc = blob.blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            bytes.append(chunk, got);
        }
        blob.close();
        if (text)
            return QString::fromLatin1(bytes);
        return bytes;
    }

    // Per-column lists parallel to names, and the total message length used to size the fetch
    // buffer.
    struct OutputLayout
    {
        QStringList names;
        QList<unsigned> types, offsets, nullOffsets, charsets, lengths;
        QList<int> scales, subTypes;
        unsigned length = 0;
    };

    // The alias is preferred, falling back to the field name, both upper-cased. Three columns
    // named TEXTO become TEXTO, TEXTO_1 and TEXTO_2.
    static OutputLayout layoutOf(IMessageMetadata *meta)
    {
        Status st;
        OutputLayout out;
        const unsigned count = meta->getCount(&st);
        QHash<QString, int> seen;
        for (unsigned i = 0; i < count; ++i) {
            QString name = QString::fromLatin1(meta->getAlias(&st, i)).trimmed().toUpper();
            if (name.isEmpty())
                name = QString::fromLatin1(meta->getField(&st, i)).trimmed().toUpper();
            // Repeated names over a join: TEXTO, then TEXTO_1, TEXTO_2 ...
            const int n = seen.value(name, 0);
            seen[name] = n + 1;
            if (n > 0)
                name += QLatin1Char('_') + QString::number(n);
            out.names << name;
            out.types << (meta->getType(&st, i) & ~1u);
            out.offsets << meta->getOffset(&st, i);
            out.nullOffsets << meta->getNullOffset(&st, i);
            out.charsets << meta->getCharSet(&st, i);
            out.lengths << meta->getLength(&st, i);
            out.scales << meta->getScale(&st, i);
            out.subTypes << meta->getSubType(&st, i);
        }
        out.length = meta->getMessageLength(&st);
        return out;
    }

    QVariantList decodeRow(ITransaction *tra, const OutputLayout &l, const char *buf)
    {
        QVariantList row;
        row.reserve(l.names.size());
        for (int i = 0; i < l.names.size(); ++i) {
            // A nonzero null flag yields an invalid QVariant.
            if (*reinterpret_cast<const short *>(buf + l.nullOffsets[i])) {
                row << QVariant();
                continue;
            }
            const char *f = buf + l.offsets[i];
            const int scale = l.scales[i];
            switch (l.types[i]) {
            case SQL_VARYING: {
                ISC_USHORT len;
                std::memcpy(&len, f, sizeof len);
                if (l.charsets[i] == kCharsetOctets)
                    row << QByteArray(f + sizeof len, len);
                else
                    row << QString::fromLatin1(f + sizeof len, len);
                break;
            }
            // CHAR values keep their full declared length, padding included.
            case SQL_TEXT:
                if (l.charsets[i] == kCharsetOctets)
                    row << QByteArray(f, int(l.lengths[i]));
                else
                    row << QString::fromLatin1(f, int(l.lengths[i]));
                break;
            case SQL_SHORT: {
                short v;
                std::memcpy(&v, f, sizeof v);
                // Scaled values become text, for example NUMERIC(9,2) 12345 as "123.45", so no
                // binary rounding happens.
                row << (scale ? QVariant(scaledToText(v, scale)) : QVariant(int(v)));
                break;
            }
            case SQL_LONG: {
                ISC_LONG v;
                std::memcpy(&v, f, sizeof v);
                row << (scale ? QVariant(scaledToText(v, scale)) : QVariant(int(v)));
                break;
            }
            case SQL_INT64: {
                ISC_INT64 v;
                std::memcpy(&v, f, sizeof v);
                row << (scale ? QVariant(scaledToText(v, scale)) : QVariant(qlonglong(v)));
                break;
            }
            case SQL_FLOAT: {
                float v;
                std::memcpy(&v, f, sizeof v);
                row << double(v);
                break;
            }
            case SQL_DOUBLE: {
                double v;
                std::memcpy(&v, f, sizeof v);
                row << v;
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE v;
                std::memcpy(&v, f, sizeof v);
                row << decodeDate(v);
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME v;
                std::memcpy(&v, f, sizeof v);
                row << decodeTime(v);
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP v;
                std::memcpy(&v, f, sizeof v);
                // A wall-clock value: kept in UTC so that an hour skipped by daylight saving stays valid.
                row << QDateTime(decodeDate(v.timestamp_date), decodeTime(v.timestamp_time), Qt::UTC);
                break;
            }
            case SQL_BOOLEAN:
                row << bool(*f);
                break;
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, f, sizeof id);
                row << readBlob(tra, id, l.subTypes[i] == 1);
                break;
            }
            // Types not handled here come back as an invalid QVariant, the same as NULL.
            default:
                row << QVariant();
                break;
            }
        }
        return row;
    }

    // Runs one statement in tra; fills rows for SELECT and RETURNING, returns affected rows.
    int run(ITransaction *tra, const QString &sqlText, const Params &params, Rows *rows)
    {
        const PositionalSql sql = toPositional(sqlText);
        return guarded([&] {
            Status st;
            IStatement *statement = prepare(tra, sql.sql);
            Input input;
            bind(input, statement, tra, sql, params);

            // Output metadata is read for every statement; an empty name list means the statement
            // returns nothing.
            Released<IMessageMetadata> outMeta(statement->getOutputMetadata(&st));
            const OutputLayout layout = layoutOf(outMeta.p);
            // Rows is reset with the column names even when no row follows.
            if (rows)
                *rows = Rows(layout.names);
            QByteArray out(int(layout.length), '\0');
            int affected = 0;
            {
                if (statement->getType(&st) == isc_info_sql_stmt_select
                    || statement->getType(&st) == isc_info_sql_stmt_select_for_upd) {
                    OpenCursor cursor{statement->openCursor(&st, tra, input.meta, input.buffer.data(), outMeta.p, 0)};
                    // The buffer is reused for each fetch, so each row is decoded, blobs included,
                    // before the next fetch overwrites it.
                    while (cursor.cursor->fetchNext(&st, out.data()) == IStatus::RESULT_OK) {
                        if (rows)
                            rows->append(decodeRow(tra, layout, out.constData()));
                    }
                    cursor.close();
                } else {
                    statement->execute(&st, tra, input.meta, input.buffer.data(),
                                       layout.names.isEmpty() ? nullptr : outMeta.p,
                                       layout.names.isEmpty() ? nullptr : out.data());
                    affected = int(statement->getAffectedRecords(&st));
                    // With RETURNING the server reports a DML statement as a procedure call.
                    static const QRegularExpression firstWord(QStringLiteral("^\\s*(\\w+)"));
                    // The verb is the first word of the positional SQL, lower-cased.
                    const QString verb = firstWord.match(sql.sql).captured(1).toLower();
                    const bool dml = verb == QLatin1String("update") || verb == QLatin1String("delete")
                        || verb == QLatin1String("insert") || verb == QLatin1String("merge");
                    // An UPDATE ... RETURNING that matched nothing returns no row, not a row of NULLs.
                    if (rows && !layout.names.isEmpty() && !(dml && affected == 0))
                        rows->append(decodeRow(tra, layout, out.constData()));
                }
            }
            return affected;
        });
    }
};

Db::Db(ConnectionSettings settings) : d(std::make_unique<Impl>())
{
    d->settings = std::move(settings);
}

Db::~Db() = default;

const ConnectionSettings &Db::settings() const { return d->settings; }

// Sends the user, the password only when it is not empty, and ISO8859_1 as the connection
// character set so text travels as Latin-1. The caller disposes of the builder.
static IXpbBuilder *connectionDpb(IUtil *util, ThrowStatusWrapper *st, const ConnectionSettings &s)
{
    IXpbBuilder *dpb = util->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_user_name, s.user.toLatin1().constData());
    if (!s.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, s.password.toLatin1().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, "ISO8859_1");
    return dpb;
}

void Db::open() { d->attach(); }

// The provider and the builder are let go on success and on failure alike.
void Db::Impl::attach()
{
    if (attachment)
        return;
    guarded([&] {
        Status st;
        IUtil *util = master()->getUtilInterface();
        IXpbBuilder *dpb = connectionDpb(util, &st, settings);
        IProvider *provider = master()->getDispatcher();
        const QByteArray where = settings.connectionString().toLocal8Bit();
        try {
            attachment = provider->attachDatabase(&st, where.constData(), dpb->getBufferLength(&st),
                                                  dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            provider->release();
            throw;
        }
        dpb->dispose();
        provider->release();
    });
}

bool Db::isOpen() const { return d->attachment != nullptr; }

void Db::close() { d->close(); }

// Creates the database with 8 KiB pages, ISO8859_1 as the default character set and dialect 3,
// then detaches at once. It uses an attachment of its own, not this Db's.
void Db::createDatabase(const ConnectionSettings &settings)
{
    guarded([&] {
        Status st;
        IUtil *util = master()->getUtilInterface();
        IXpbBuilder *dpb = connectionDpb(util, &st, settings);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "ISO8859_1");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        IProvider *provider = master()->getDispatcher();
        const QByteArray where = settings.connectionString().toLocal8Bit();
        IAttachment *attachment = nullptr;
        try {
            attachment = provider->createDatabase(&st, where.constData(), dpb->getBufferLength(&st),
                                                  dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            provider->release();
            throw;
        }
        dpb->dispose();
        provider->release();
        try {
            attachment->detach(&st);
        } catch (...) {
            attachment->release();
            throw;
        }
    });
}

// Read at each begin, so a transaction already started keeps the timeout it was started with.
void Db::setLockTimeout(int seconds) { d->lockTimeout = seconds; }

int Db::lockTimeout() const { return d->lockTimeout; }

// Runs one statement in its own transaction, committed at once. After a lost
// connection the attachment is dropped, so that the next call attaches again.
static int runAlone(Db::Impl &impl, bool readOnly, const QString &sql, const Params &params, Rows *rows)
{
    ITransaction *tra = impl.begin(readOnly);
    try {
        const int affected = impl.run(tra, sql, params, rows);
        guarded([&] { Status st; tra->commit(&st); });
        return affected;
    } catch (const DbError &e) {
        // If rollback fails, the handle is released instead so it is not leaked.
        try { Status st; tra->rollback(&st); } catch (const FbException &) { tra->release(); }
        if (isConnectionLost(e))
            impl.close();
        throw;
    } catch (...) {
        // Other exceptions roll back too but keep the attachment.
        try { Status st; tra->rollback(&st); } catch (const FbException &) { tra->release(); }
        throw;
    }
}

Rows Db::query(const QString &sql, const Params &params)
{
    Rows rows;
    // Read-only, so it never waits on locks.
    runAlone(*d, true, sql, params, &rows);
    return rows;
}

int Db::exec(const QString &sql, const Params &params)
{
    return runAlone(*d, false, sql, params, nullptr);
}

Rows Db::execReturning(const QString &sql, const Params &params)
{
    Rows rows;
    // A writing transaction; the rows are those of a RETURNING clause.
    runAlone(*d, false, sql, params, &rows);
    return rows;
}

// Runs each statement directly, without preparing or caching it, in its own committed transaction.
// A failing statement is rolled back and ends the script, with up to 200 characters of it appended
// to the message; statements before it stay committed.
void Db::executeScript(const QString &script)
{
    open();
    // Metadata is about to change: statements prepared before may describe old tables.
    for (const QString &sql : d->statements.keys())
        d->dropStatement(sql);
    for (const QString &statement : splitScript(script)) {
        ITransaction *tra = d->begin(false);
        try {
            guarded([&] {
                Status st;
                const QByteArray text = toLatin1Checked(statement);
                d->attachment->execute(&st, tra, text.size(), text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
                tra->commit(&st);
            });
        } catch (const DbError &e) {
            try { Status st; tra->rollback(&st); } catch (const FbException &) { tra->release(); }
            throw DbError(e.text() + QStringLiteral("\nInstrução: ") + statement.left(200), e.codes());
        }
    }
}

Transaction::Transaction(Db &db) : m_db(db)
{
    // A writing transaction that waits for locks up to lockTimeout seconds. It may attach, or
    // attach again after a lost connection.
    m_handle = db.d->begin(false);
}

Transaction::~Transaction()
{
    // A transaction neither committed nor rolled back is rolled back here, and any DbError is
    // swallowed.
    if (m_handle) {
        try {
            rollback();
        } catch (const DbError &) {
            // Nothing more can be done for a transaction the server already dropped.
        }
    }
}

Rows Transaction::query(const QString &sql, const Params &params)
{
    if (!m_handle)
        throw DbError(QStringLiteral("Transação já encerrada."));
    Rows rows;
    // A lost connection here does not drop the attachment, unlike runAlone; the error reaches the
    // caller as is.
    m_db.d->run(static_cast<ITransaction *>(m_handle), sql, params, &rows);
    return rows;
}

int Transaction::exec(const QString &sql, const Params &params)
{
    if (!m_handle)
        throw DbError(QStringLiteral("Transação já encerrada."));
    return m_db.d->run(static_cast<ITransaction *>(m_handle), sql, params, nullptr);
}

// Inside a transaction a "returning" statement is read like a query.
Rows Transaction::execReturning(const QString &sql, const Params &params)
{
    return query(sql, params);
}

void Transaction::commit()
{
    auto *tra = static_cast<ITransaction *>(m_handle);
    if (!tra)
        throw DbError(QStringLiteral("Transação já encerrada."));
    // If commit throws, the handle stays set, so the destructor still rolls the transaction back.
    guarded([&] { Status st; tra->commit(&st); });
    m_handle = nullptr;
}

void Transaction::rollback()
{
    auto *tra = static_cast<ITransaction *>(m_handle);
    // Cleared before rolling back, so a second call, or the destructor after a failed rollback,
    // does nothing.
    m_handle = nullptr;
    if (!tra)
        return;
    try {
        Status st;
        tra->rollback(&st);
    } catch (const FbException &e) {
        tra->release();
        throwDbError(e);
    }
}

} // namespace data
