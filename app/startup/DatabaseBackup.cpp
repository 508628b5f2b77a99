#include "app/startup/DatabaseBackup.h"

#include "db/sqliteplus/Connection.h"
#include "platform/SafeFileWriter.h"
#include "platform/Trace.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

// How long a copy waits for another program that holds the database. The copy is made at
// exit, when nobody is left to wait for it: a copy that cannot be made now is left for the
// next exit, and the copy of the last one stays.
constexpr int kSourcePatienceMsec = 100;

// Closes the handle whatever happens to the copy.
struct SqliteHandle
{
    sqlite3 *handle = nullptr;
    ~SqliteHandle() { sqlite3_close_v2(handle); }
};

bool OpenSqlite(const QString &path, int flags, int patienceMsec, SqliteHandle &out)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &out.handle, flags, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(out.handle, patienceMsec);
    return true;
}

// Every page of the source into the destination in one step, under a read lock of the
// source, so the copy is one consistent state of the database.
bool CopyAllPages(sqlite3 *source, sqlite3 *destination)
{
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        return false;
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return stepped == SQLITE_DONE && finished == SQLITE_OK;
}

// Replaces target by the complete file at temporary in one step.
bool ReplaceFile(QTemporaryFile &temporary, const QString &target)
{
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

bool SetModificationTime(const QString &path, qint64 time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime);
}

} // namespace

bool CopyDatabaseFile(const QString &source, const QString &target)
{
    QTemporaryFile temporary(target + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return false;
    temporary.close();
    {
        SqliteHandle from;
        SqliteHandle to;
        if (!OpenSqlite(source, SQLITE_OPEN_READONLY, kSourcePatienceMsec, from)
            || !OpenSqlite(temporary.fileName(), SQLITE_OPEN_READWRITE, sqliteplus::Connection::kBusyTimeoutMsec, to)
            || !CopyAllPages(from.handle, to.handle))
            return false;
        if (sqlite3_close(to.handle) != SQLITE_OK)
            return false;
        to.handle = nullptr;
    }
    return ReplaceFile(temporary, target);
}

DatabaseBackup::DatabaseBackup(QString databasePath) : databasePath_(std::move(databasePath))
{
}

QString DatabaseBackup::BackupPath() const
{
    return databasePath_ + QStringLiteral(".bak.zeldb7");
}

QString DatabaseBackup::WeeklyPath() const
{
    return databasePath_ + QStringLiteral(".w1bak.zeldb7");
}

QString DatabaseBackup::PreviousWeeklyPath() const
{
    return databasePath_ + QStringLiteral(".w2bak.zeldb7");
}

bool DatabaseBackup::Write(qint64 now)
{
    Trace("updating backup files...\n");
    const bool backedUp = CopyDatabaseFile(databasePath_, BackupPath());
    const bool weekly = WriteWeekly(now);
    return backedUp && weekly;
}

bool DatabaseBackup::WriteWeekly(qint64 now)
{
    const QFileInfo weekly(WeeklyPath());
    if (weekly.exists()) {
        const QDateTime written = weekly.lastModified();
        if (written.isValid() && written.toSecsSinceEpoch() >= now - kWeeklyIntervalSeconds)
            return true;
        if (!SafeFileWriter::CopyFile(WeeklyPath(), PreviousWeeklyPath()))
            return false;
    }
    // The seven days count from the copy.
    return CopyDatabaseFile(databasePath_, WeeklyPath()) && SetModificationTime(WeeklyPath(), now);
}
