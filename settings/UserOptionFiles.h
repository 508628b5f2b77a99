#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

class CSettingsChooser;
class CSystemSettings;
class CUserOptions;
namespace zdb3 {
class UserProperty;
}

// The learners' option files: one ini file per learner (section "ZEL") in the options
// folder (the system setting registry-inifile-folder-path), named in the learner's
// profile row (user_property.option_filename), holding that learner's copy of the options
// in force. Learners may name the same file and then share their options.
class UserOptionFiles
{
public:
    // A new option file's name and full path.
    struct FileName
    {
        QString path;
        QString name;
    };

    UserOptionFiles(sqliteplus::StatementPtr handle, const CSystemSettings &system, CUserOptions &optionsInForce);

    static QString JoinPath(const QString &folder, const QString &name);
    // The file of that name in the options folder.
    QString GetOptionsFolderPath(const QString &name) const;

    // "user%02d.ini" with the uid, or when that file exists "user%02d_%02d.ini" with the
    // first free number from 1 to 99 (the last one when all are taken).
    FileName MakeUserOptionFileName(int uid) const;
    // The learner's option file; empty when the learner has no profile row or the row
    // names no file.
    QString GetUserOptionFilePath(int uid) const;

    // Writes the options in force into the file; false when it could not be written.
    bool SaveUserOptionFile(const QString &path) const;
    // Reads the file (a missing skin is asked for through chooser) and, only when that
    // succeeds, makes its options the options in force; a key the file lacks gives its
    // default. False, options untouched, for an empty path or a cancelled question. A
    // missing file keeps the options in force and is written with them.
    bool LoadUserOptionFile(const QString &path, CSettingsChooser &chooser);

    // Makes sure the learner has an option file: when the file the profile row names
    // exists, nothing happens; otherwise a new name is stored in the row (the row is made
    // when missing) and the options in force are written into the new file. False when
    // the row or the file could not be written. Called for the current learner before its
    // file is read, it also gives a learner whose row names no file (as the upgrade to 8.3
    // leaves every learner) a file holding the options in force, rather than none.
    bool CreateUserOptionFile(int uid);
    // Always gives the learner a new option file holding the options in force. False when
    // the row or the file could not be written.
    bool AssignNewUserOptionFile(int uid);

private:
    // Gives the row a new file name, stores the row and writes the options in force there.
    bool StoreNewFile(zdb3::UserProperty &row);

    sqliteplus::StatementPtr handle_;
    const CSystemSettings &system_;
    CUserOptions &options_;
};
