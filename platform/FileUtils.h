#pragma once

#include <QString>

// Files and folders. Paths here use "/" as the separator; a folder path that the
// functions hand out ends with one, as callers append file names to it directly.

// The folder of the running executable, ending with "/".
QString GetProgramFolder();

// Where the programs' installed data lies: "../share/zel7/" beside the program folder,
// the same in the build tree and once installed. Ends with "/".
QString GetInstallFolder();

// The shell folder ids the programs ask for.
constexpr int kPersonalFolder = 5; // the user's documents

// The path of a special folder; false for an id this system has no folder for, or when
// the folder cannot be found.
bool GetSpecialFolderPath(int folderId, QString &out);

// True when a file or a folder of that name exists. The empty path exists nowhere.
bool FileExists(const QString &path);

// The outcome of making one folder, with the text to tell the user when it failed.
struct FolderResult
{
    bool ok = false;
    QString failureMessage;
};

// Makes the folder a path ending with "/" names, when nothing of that name exists yet.
// The root "/" and an existing folder succeed unchanged; a file of that name, or a folder
// that cannot be made, fails with the message the user is shown.
FolderResult TryCreateOneFolder(const QString &path);

// Makes every missing folder of a rooted path, parent first, up to its last "/"; a path
// without its final "/" therefore does not make its last part. A relative path is made
// as one folder. Stops at the first failure.
FolderResult TryCreateFolders(const QString &path);
