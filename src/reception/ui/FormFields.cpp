#include "reception/ui/FormFields.h"

#include "common/ui/DateField.h"
#include "common/ui/FormFit.h"
#include "common/ui/UpperCase.h"

#include <QComboBox>
#include <QRegularExpression>

namespace reception {

namespace {

QList<QLineEdit *> edits(const QWidget *form)
{
    return form->findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("^ed[A-Z]")));
}

QList<QComboBox *> combos(const QWidget *form)
{
    return form->findChildren<QComboBox *>(QRegularExpression(QStringLiteral("^cb[A-Z]")));
}

QString columnOf(const QObject *box) { return box->objectName().mid(2); }

} // namespace

void showFields(QWidget *form, const Record &record)
{
    for (QLineEdit *edit : edits(form)) {
        const QVariant value = record.value(columnOf(edit));
        if (auto *date = qobject_cast<DateField *>(edit))
            date->setDate(value.toDate());
        else
            edit->setText(value.toString());
    }
    for (QComboBox *combo : combos(form)) {
        const QString value = record.value(columnOf(combo)).toString();
        if (combo->isEditable())
            combo->setCurrentText(value);
        else
            combo->setCurrentIndex(combo->findText(value));
    }
}

Record readFields(const QWidget *form, const QStringList &integerColumns)
{
    Record record;
    for (QLineEdit *edit : edits(form)) {
        if (edit->isReadOnly())
            continue;
        const QString column = columnOf(edit);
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
    for (QComboBox *combo : combos(form))
        record.insert(columnOf(combo), combo->currentText());
    return record;
}

void upperCaseFields(QWidget *form, const QStringList &exceptColumns)
{
    for (QLineEdit *edit : edits(form))
        if (!edit->isReadOnly() && !qobject_cast<DateField *>(edit) && edit->inputMask().isEmpty()
            && !exceptColumns.contains(columnOf(edit)))
            forceUpperCase(edit);
}

void limitFields(QWidget *form, const QHash<QString, int> &sizes)
{
    common::limitToColumns(form, sizes, QStringLiteral("ed"));
}

} // namespace reception
