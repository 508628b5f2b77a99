#pragma once

#include "tools/DdePdicInstallation.h"

// PDIC's registration read where this system keeps registry keys: a key path
// "Software\<company>\<application>\<rest>" is the section <rest> of the ini file
// "<company>/<application>.ini" in a configuration folder, the key's unnamed value is the
// entry "@". The program path is registered for every user, so it is read from the system
// configuration folders ($XDG_CONFIG_DIRS); the install folder from the user's own
// ($XDG_CONFIG_HOME). Nothing is created or changed.
class DdePdicRegistry : public DdePdicInstallation
{
public:
    QString RegisteredProgramPath() const override;
    QString InstallFolder() const override;
};
