#pragma once

#include <QString>

// The per-user folder for locks, sockets and temporary files: $XDG_RUNTIME_DIR/zel7/, or
// /tmp/zel7-<uid>/ where the session has no runtime folder. Other users must not be able to
// plant a socket or a lock there, so the folder is made private (0700) and a folder that
// belongs to someone else, or is not a plain folder, is refused.
class RuntimeDir
{
public:
    // The folder's path ending with "/", created when missing; empty when it is refused or
    // cannot be made, with the reason in *error when given.
    static QString Path(QString *error = nullptr);

    // The full path of an entry of the folder; empty when the folder is refused.
    static QString FilePath(const QString &name, QString *error = nullptr);

private:
    static QString BaseFolder();
    static bool EnsurePrivateFolder(const QString &path, QString *error);
};
