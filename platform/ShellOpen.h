#pragma once

#include <QString>
#include <QUrl>

// What ShellOpen would hand to the desktop for a text: an http or https address, or an
// existing local file given by its absolute path or as a file URL. Anything else (other
// schemes, relative paths, missing files) gives an invalid URL and is not opened.
QUrl ShellOpenTarget(const QString &fileOrAddress);

// Opens an address in the user's browser, or a local file with its usual program.
// False when the text is refused or the desktop could not open it.
bool ShellOpen(const QString &fileOrAddress);
