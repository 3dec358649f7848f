#pragma once

#include "data/Rows.h"

#include <QList>
#include <QObject>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace catalog {

// The edit boxes of a record form and the columns they show: loads a row into them,
// reads them back as named values, and reports typing (not loading) as an edit.
class RecordFields : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        Upper,  // text forced to upper case, as most boxes are
        Lower,  // e-mail and web addresses, kept as typed but in lower case
        Plain,  // text as typed (passwords)
        Money,  // a number the Brazilian way, two decimals
        Integer // a whole number
    };

    explicit RecordFields(QObject *parent) : QObject(parent) {}

    void add(QLineEdit *edit, const QString &column, Kind kind = Kind::Upper);
    // A box typed through an input mask ("99.999-999" for a CEP): a box holding only the
    // mask's own characters reads as empty.
    void addMasked(QLineEdit *edit, const QString &column, const QString &mask);
    void add(QComboBox *box, const QString &column);
    void add(QPlainTextEdit *edit, const QString &column);

    // Row -1 empties every box; values then fills those named.
    void load(const data::Rows &rows, int row, const QVariantMap &values = {});
    // Empty boxes read as NULL; a number that cannot be read is refused (UserError).
    QVariantMap read() const;
    QVariant value(const QString &column) const { return read().value(column); }

    std::function<void()> edited;

private:
    struct Field
    {
        QWidget *widget;
        QString column;
        Kind kind;
    };
    void typed();

    QList<Field> m_fields;
    bool m_loading = false;
};

} // namespace catalog
