#pragma once

#include <QString>

#include <stdexcept>

namespace common {

// Every error a user must read: its text is ready to be shown as it is, in the
// standard error box. The database, file and template errors derive from it and keep
// their own detail.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// A failure whose text says all there is to say (a download, a file).
class TextError : public UserError
{
public:
    using UserError::UserError;
};

// The action was refused by a rule or by what was typed ("Cadastro incompleto!", an
// account already closed, a right the user lacks): shown as a warning, not as a failure.
class Refusal : public UserError
{
public:
    using UserError::UserError;
};

} // namespace common
