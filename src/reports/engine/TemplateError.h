#pragma once

#include "common/UserError.h"

namespace reports {

// A template that cannot be read, written or understood; the text names the file or object.
class TemplateError : public common::UserError
{
public:
    using common::UserError::UserError;
    const QString &message() const { return text(); }
};

} // namespace reports
