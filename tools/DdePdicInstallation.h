#pragma once

#include <QString>

// Where an installed PDIC says it is: the full path of its program, registered for every
// user, or else its folder, registered by the user's own installation. Empty texts when
// nothing is registered.
class DdePdicInstallation
{
public:
    virtual ~DdePdicInstallation() = default;
    virtual QString RegisteredProgramPath() const = 0;
    virtual QString InstallFolder() const = 0;
};
