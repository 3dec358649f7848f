#pragma once

#include <QList>
#include <QString>

#include <utility>

class QComboBox;

namespace common {

// A drop-down of stored codes: each item shows its text ("06 - CRM") and stands for its
// value ("06"). A stored value the list does not offer (typed on another screen, or
// from a list that changed since) is added as an item of its own, so that opening and
// saving a record never turns it into an empty one.
void setChoices(QComboBox *box, const QList<std::pair<QString, QString>> &valuesAndTexts);
void showChoice(QComboBox *box, const QString &value);
// The value of the item shown; an editable box's typed text when it matches no item.
QString chosenValue(const QComboBox *box);

} // namespace common
