/*
 * Fills, shows and reads combo boxes whose items carry a stored code as data beside the text
 * shown, keeping stored codes the list lacks.
 */
#include "common/ui/ChoiceBox.h"

#include <QComboBox>

namespace common {

void setChoices(QComboBox *box, const QList<std::pair<QString, QString>> &valuesAndTexts)
{
    box->clear();
    // A blank first item with empty data lets an empty stored value show, and read back, as empty.
    box->addItem(QString(), QString());
    for (const auto &[value, text] : valuesAndTexts)
        box->addItem(text, value);
}

void showChoice(QComboBox *box, const QString &value)
{
    int index = box->findData(value);
    if (index < 0)
        index = box->findText(value);
    if (index < 0 && box->isEditable()) {
        box->setCurrentText(value);
        return;
    }
    // An empty value that matches no item leaves index at -1, clearing the selection.
    if (index < 0 && !value.isEmpty()) {
        box->addItem(value, value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QString chosenValue(const QComboBox *box)
{
    const int index = box->currentIndex();
    // Text typed into an editable box no longer equals its item's text, so the typed text is
    // returned instead of that item's code.
    if (index >= 0 && box->itemText(index) == box->currentText()) {
        const QVariant data = box->itemData(index);
        if (data.isValid())
            return data.toString();
    }
    return box->currentText();
}

} // namespace common
