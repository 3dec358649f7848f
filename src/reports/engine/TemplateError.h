#pragma once

#include <QString>

#include <stdexcept>

namespace reports {

// A template that cannot be read, written or understood; the text names the file or object.
class TemplateError : public std::runtime_error
{
public:
    explicit TemplateError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace reports
