#pragma once

#include <QString>

// The folder makers that callers use: as the plain ones of FileUtils.h, but a failure is
// told to the user in a message box (no owner, the stop icon) before false is returned.
bool CreateOneFolder(const QString &path);
bool CreateFolders(const QString &path);
