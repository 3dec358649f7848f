#pragma once

#include "common/UserError.h"

#include <QString>

namespace update {

// The new program file could not be put in place.
class InstallError : public common::TextError
{
public:
    using common::TextError::TextError;
};

// Puts a verified program file in place of the running one, keeping the old one as "ultimo".
class UpdateInstaller
{
public:
    UpdateInstaller(QString programPath, QString previousName);

    // newFile must be in the program's folder, so that every step is a rename.
    void install(const QString &newFile) const;

private:
    QString m_programPath;
    QString m_previousPath;
};

} // namespace update
