/*
 * Binds edit widgets to column names so a record form can load a row and read it back. Each add
 * records the widget, its column and its Kind, and connects the widget's change signal to typed.
 * typed calls edited, except while load is filling the widgets. load turns values into text,
 * formatting Money and Integer columns. read turns text back into QVariants, with empty text as
 * null, and it throws UserError for a number it cannot parse.
 */
#include "catalog/ui/RecordFields.h"

#include "common/Formats.h"
#include "common/UserError.h"
#include "common/ui/ChoiceBox.h"
#include "common/ui/UpperCase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

namespace catalog {

using namespace Qt::StringLiterals;

void RecordFields::add(QLineEdit *edit, const QString &column, Kind kind)
{
    m_fields.append({edit, column, kind});
    if (kind == Kind::Upper)
        forceUpperCase(edit);
    if (kind == Kind::Lower)
        forceLowerCase(edit);
    connect(edit, &QLineEdit::textEdited, this, &RecordFields::typed);
}

void RecordFields::addMasked(QLineEdit *edit, const QString &column, const QString &mask)
{
    // The ";_" suffix makes '_' the blank of the mask. An untouched box then holds only the mask's
    // literals and underscores, which read clears.
    edit->setInputMask(mask + u";_"_s);
    add(edit, column, Kind::Plain);
}

void RecordFields::add(QComboBox *box, const QString &column)
{
    // Kind only changes load and read for Money and Integer, so Upper has no effect on a combo
    // box.
    m_fields.append({box, column, Kind::Upper});
    connect(box, &QComboBox::currentTextChanged, this, &RecordFields::typed);
}

void RecordFields::add(QPlainTextEdit *edit, const QString &column)
{
    m_fields.append({edit, column, Kind::Plain});
    connect(edit, &QPlainTextEdit::textChanged, this, &RecordFields::typed);
}

void RecordFields::typed()
{
    // m_loading is true while load runs, so the signals raised by setText and setPlainText are not
    // reported as typing. An unset edited is skipped.
    if (!m_loading && edited)
        edited();
}

void RecordFields::load(const data::Rows &rows, int row, const QVariantMap &values)
{
    m_loading = true;
    for (const Field &f : std::as_const(m_fields)) {
        // An explicit value wins, then the row, then null. For example, load(rows, -1, {"UF":
        // "SP"}) fills UF and empties every other box.
        const QVariant v = values.contains(f.column) ? values.value(f.column)
                           : row >= 0               ? rows.value(row, f.column)
                                                    : QVariant();
        QString text = data::Rows::textOf(v);
        if (!v.isNull() && f.kind == Kind::Money)
            text = common::formatMoney(v.toDouble());
        if (!v.isNull() && f.kind == Kind::Integer)
            text = QString::number(std::llround(v.toDouble()));
        if (auto *edit = qobject_cast<QLineEdit *>(f.widget))
            edit->setText(text);
        else if (auto *box = qobject_cast<QComboBox *>(f.widget))
            common::showChoice(box, text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(f.widget))
            plain->setPlainText(text);
    }
    m_loading = false;
}

QVariantMap RecordFields::read() const
{
    QVariantMap values;
    for (const Field &f : m_fields) {
        QString text;
        if (auto *edit = qobject_cast<QLineEdit *>(f.widget)) {
            text = edit->text().trimmed();
            // An unmasked box keeps any text. A masked box is kept only if at least one character
            // is a letter or digit, so "__.___-___" reads as empty.
            bool typed = edit->inputMask().isEmpty();
            for (const QChar c : text)
                typed = typed || c.isLetterOrNumber();
            if (!typed)
                text.clear();
        }
        else if (auto *box = qobject_cast<QComboBox *>(f.widget))
            text = common::chosenValue(box).trimmed();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(f.widget))
            text = plain->toPlainText();
        QVariant v = text.isEmpty() ? QVariant() : QVariant(text);
        if (!text.isEmpty() && (f.kind == Kind::Money || f.kind == Kind::Integer)) {
            bool ok = false;
            QString why;
            const double number = common::parseNumber(text, &ok, &why);
            // A fractional Integer is refused: a value parsing to 2.5 does not equal round(2.5),
            // which is 3.
            if (!ok || (f.kind == Kind::Integer && number != std::round(number)))
                throw common::UserError(u"Valor inválido: %1 %2"_s.arg(text, why).trimmed());
            // Integer columns come back as qint64, Money columns as double.
            v = f.kind == Kind::Integer ? QVariant(qint64(std::llround(number))) : QVariant(number);
        }
        // Every field gets a key, even when its value is null.
        values.insert(f.column, v);
    }
    return values;
}

} // namespace catalog
