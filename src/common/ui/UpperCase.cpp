/*
 * Gives the line edit a validator it owns. The validator rewrites the whole input into one case on
 * every check and always accepts, so the box shows the converted text.
 */
#include "common/ui/UpperCase.h"

#include "common/Latin1.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Upper case goes through the Latin-1 helper rather than QString::toUpper.
        input = common::toUpperLatin1(input);
        return Acceptable;
    }
};

class LowerCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

} // namespace

void forceUpperCase(QLineEdit *edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

void forceLowerCase(QLineEdit *edit)
{
    edit->setValidator(new LowerCaseValidator(edit));
}
