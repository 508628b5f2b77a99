/*
 * Opens the database named by the database-path setting in a fixed order: check the file exists,
 * open the connection, explain a failed open by its OpenFailure, then upgrade it to the current
 * version. All contact with the learner goes through DatabaseOpenerUi. AskUntilOpen alternates
 * ChooseDatabaseFile and OpenDatabase, so each chosen file goes through the same checks as the
 * first.
 */
#include "app/startup/DatabaseOpener.h"

#include "app/startup/DatabaseUpgrade.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "db/SqlFormat.h"
#include "platform/FileUtils.h"

const QString DatabaseOpener::kCannotReadMessage = QStringLiteral(
    "データベースファイルが読み込めませんでした。\n次のダイアログでデータベースファイルを指定してください。");
const QString DatabaseOpener::kChooserTitle = QStringLiteral("データベースファイルを指定してください");
const QString DatabaseOpener::kOldFormatMessage = QStringLiteral(
    "%s は以前のバージョンの古い形式 (SQLite 2) のデータベースファイルなので、読み込めません。\n"
    "古い形式のファイルは、このシステムでは変換できません。");
const QString DatabaseOpener::kNotDatabaseMessage =
    QStringLiteral("%s はデータベースファイルではないか、壊れているため、読み込めません。");
const QString DatabaseOpener::kOpenMessageCaption = QStringLiteral("ZEL");

DatabaseOpener::DatabaseOpener(sqliteplus::Connection &connection, CSystemSettings &system, DatabaseOpenerUi &ui)
    : connection_(connection), system_(system), ui_(ui)
{
}

bool DatabaseOpener::OpenDatabase()
{
    // Reset on every attempt so HeldByAnotherProgram reports only on this one; the missing-file
    // return leaves it at None.
    failure_ = OpenFailure::None;
    const QString path = system_[SystemSetting::DatabasePath].Value();
    if (!FileExists(path))
        return false;
    if (!OpenConnection(connection_, path, &failure_)) {
        // Only OldFormat and NotDatabase get a message here; Busy and other failures stay silent,
        // and the caller can ask HeldByAnotherProgram.
        TellWhyNotOpened(failure_, path);
        return false;
    }
    UpgradeOutcome outcome = UpgradeOutcome::Current;
    // The outcome arrives only through the pointer. A TooOld file gets the version message below,
    // while a StepFailed one gets none.
    if (UpgradeDatabase(connection_, &outcome))
        return true;
    if (outcome == UpgradeOutcome::TooOld)
        ui_.ShowMessage(DatabaseUpgrade::kVersionMismatchMessage, QString());
    connection_.Close();
    return false;
}

void DatabaseOpener::TellWhyNotOpened(OpenFailure failure, const QString &path)
{
    // SqlFormatArgs fills the message's %s with the path.
    if (failure == OpenFailure::OldFormat)
        ui_.ShowMessage(SqlFormatArgs(kOldFormatMessage, path), kOpenMessageCaption);
    else if (failure == OpenFailure::NotDatabase)
        ui_.ShowMessage(SqlFormatArgs(kNotDatabaseMessage, path), kOpenMessageCaption);
}

bool DatabaseOpener::ChooseDatabaseFile()
{
    ui_.ShowError(kCannotReadMessage);
    CStringSettingItem &databasePath = system_[SystemSetting::DatabasePath];
    FileQuestion question;
    question.title = kChooserTitle;
    question.filterName = QStringLiteral("ZEL DB7 File(*.zeldb7)");
    question.filterPattern = QStringLiteral("*.zeldb7");
    question.defaultExtension = question.filterPattern;
    // The chooser starts at the path that just failed to open.
    question.startFile = databasePath.Value();
    QString chosen;
    if (!ui_.ChooseExistingFile(question, chosen))
        return false;
    // Saved before any open is tried, so the chosen path stays in the settings even if it also
    // fails and the learner then cancels.
    databasePath.Set(chosen);
    system_.Save();
    return true;
}

bool DatabaseOpener::AskUntilOpen()
{
    // The do-while asks at least once, since the caller has already seen OpenDatabase fail. Each
    // file that fails again brings the error text and the chooser back.
    do {
        if (!ChooseDatabaseFile())
            return false;
    } while (!OpenDatabase());
    return true;
}
