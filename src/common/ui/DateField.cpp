/*
 * A masked line edit that turns its text to and from QDate through the shared date helpers.
 */
#include "common/ui/DateField.h"

#include "common/Formats.h"

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

QDate DateField::date() const
{
    return common::parseDate(text());
}

void DateField::setDate(const QDate &date)
{
    setText(common::formatDate(date));
}

bool DateField::isBlank() const
{
    QString digits = text();
    // The mask shows empty places as '_' and keeps the slashes, so removing both leaves only typed
    // digits.
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    return digits.trimmed().isEmpty();
}
