/*
 * Moves values between a form's widgets and a Record by object name. A line edit named with the
 * prefix followed by a column, such as "edNOME", stands for that column, and a combo named "cb"
 * plus a column stands for its column. Combos take part only when the prefix is "ed". DateField
 * edits carry dates, while all others carry text or integers.
 */
#include "reception/ui/FormFields.h"

#include "common/ui/ChoiceBox.h"
#include "common/ui/DateField.h"
#include "common/ui/FormFit.h"
#include "common/ui/UpperCase.h"

#include <QComboBox>
#include <QRegularExpression>

namespace reception {

namespace {

QList<QLineEdit *> edits(const QWidget *form, const QString &prefix)
{
    // An upper-case letter must follow the prefix: "edNOME" matches "ed", while "editor" does not.
    // findChildren searches nested widgets too.
    return form->findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("^%1[A-Z]").arg(prefix)));
}

QList<QComboBox *> combos(const QWidget *form)
{
    return form->findChildren<QComboBox *>(QRegularExpression(QStringLiteral("^cb[A-Z]")));
}

// Drops the two-letter "cb".
QString columnOf(const QObject *box) { return box->objectName().mid(2); }

} // namespace

void showFields(QWidget *form, const Record &record, const QString &editPrefix)
{
    for (QLineEdit *edit : edits(form, editPrefix)) {
        // A column absent from the record gives an invalid QVariant: empty text, or DateField's
        // date of that value.
        const QVariant value = record.value(edit->objectName().mid(editPrefix.size()));
        if (auto *date = qobject_cast<DateField *>(edit))
            date->setDate(value.toDate());
        else
            edit->setText(value.toString());
    }
    for (QComboBox *combo : editPrefix == QLatin1String("ed") ? combos(form) : QList<QComboBox *>()) {
        common::showChoice(combo, record.value(columnOf(combo)).toString());
    }
}

Record readFields(const QWidget *form, const QStringList &integerColumns, const QString &editPrefix)
{
    Record record;
    for (QLineEdit *edit : edits(form, editPrefix)) {
        // Read-only edits are skipped, so fields that are only shown are never written back.
        if (edit->isReadOnly())
            continue;
        const QString column = edit->objectName().mid(editPrefix.size());
        if (auto *date = qobject_cast<DateField *>(edit))
            record.insert(column, date->date());
        else if (integerColumns.contains(column))
            record.insert(column, edit->text().isEmpty() ? QVariant() : QVariant(edit->text().toInt()));
        else if (!edit->inputMask().isEmpty())
            // A mask with no digit typed is no value.
            record.insert(column, edit->text().contains(QRegularExpression(QStringLiteral("[0-9]"))) ? edit->text()
                                                                                                   : QString());
        else
            record.insert(column, edit->text());
    }
    if (editPrefix == QLatin1String("ed"))
        for (QComboBox *combo : combos(form))
            record.insert(columnOf(combo), common::chosenValue(combo));
    return record;
}

void upperCaseFields(QWidget *form, const QStringList &exceptColumns, const QString &editPrefix)
{
    for (QLineEdit *edit : edits(form, editPrefix))
        if (!edit->isReadOnly() && !qobject_cast<DateField *>(edit) && edit->inputMask().isEmpty()
            && !exceptColumns.contains(edit->objectName().mid(editPrefix.size())))
            forceUpperCase(edit);
}

void limitFields(QWidget *form, const QHash<QString, int> &sizes, const QString &editPrefix)
{
    // Delegates to the common helper with the same prefix.
    common::limitToColumns(form, sizes, editPrefix);
}

} // namespace reception
