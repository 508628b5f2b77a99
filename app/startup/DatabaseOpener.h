#pragma once

#include "settings/CSettingsChooser.h"
#include "db/OpenConnection.h"
#include "db/sqliteplus/Connection.h"

#include <QString>

class CSystemSettings;

// What opening the database needs of the learner: messages and the file chooser. The
// window code answers with real dialogs; tests answer from a script.
class DatabaseOpenerUi
{
public:
    virtual ~DatabaseOpenerUi() = default;

    // A message box without owner, with OK; the caption as given (it may be empty).
    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
    // The application's error box (caption "Error!").
    virtual void ShowError(const QString &text) = 0;
    // An open-file chooser that accepts only an existing file; false when cancelled.
    virtual bool ChooseExistingFile(const FileQuestion &question, QString &chosen) = 0;
};

// Opens the question database named by the system setting database-path on the
// application's connection and brings it to the current version; when it cannot be
// opened, asks the learner for another file. The application object delegates its
// opening, its reload and the start-up's file question here.
class DatabaseOpener
{
public:
    static const QString kCannotReadMessage;  // shown before the chooser
    static const QString kChooserTitle;       // "データベースファイルを指定してください"
    static const QString kOldFormatMessage;   // "%s": the file
    static const QString kNotDatabaseMessage; // "%s": the file
    static const QString kOpenMessageCaption; // "ZEL"

    DatabaseOpener(sqliteplus::Connection &connection, CSystemSettings &system, DatabaseOpenerUi &ui);

    // False without a message when the file does not exist (the connection is left as it
    // was). A file of the old format, one that is not a database and one too old to
    // upgrade each get a message of their own; after a failed open or upgrade the
    // connection is closed, so nothing works on a file that is not at the current version.
    bool OpenDatabase();
    // After a failed OpenDatabase: another program kept the file locked through the busy
    // time-out. The file is sound then and is not to be given up for another.
    bool HeldByAnotherProgram() const { return failure_ == OpenFailure::Busy; }
    // Tells the learner the file could not be read and asks for another one. A chosen
    // file becomes database-path and the system settings are saved; false, nothing
    // changed, when the learner cancelled.
    bool ChooseDatabaseFile();
    // The start-up's loop once OpenDatabase has failed: asks for a file and opens it until
    // one opens (true) or the learner cancels (false).
    bool AskUntilOpen();

private:
    void TellWhyNotOpened(OpenFailure failure, const QString &path);

    sqliteplus::Connection &connection_;
    CSystemSettings &system_;
    DatabaseOpenerUi &ui_;
    OpenFailure failure_ = OpenFailure::None;
};
