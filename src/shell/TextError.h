#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

// An error whose text is ready to be shown to the user as it is.
class TextError : public std::runtime_error
{
public:
    explicit TextError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace shell
