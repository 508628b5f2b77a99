#pragma once

#include <QString>

// The copies of the question database written at exit: "<database>.bak.zeldb7" at every
// exit, and the weekly "<database>.w1bak.zeldb7", renewed when it is missing or older than
// seven days by its file time, its previous copy then kept as "<database>.w2bak.zeldb7".
// Every copy is written beside its target and renamed over it when complete, so a target
// is never half written; the database itself is read through SQLite's backup interface,
// which gives a consistent copy even while another connection has it open.
class DatabaseBackup
{
public:
    static constexpr qint64 kWeeklyIntervalSeconds = 7 * 86400;

    explicit DatabaseBackup(QString databasePath);

    QString BackupPath() const;         // ".bak.zeldb7"
    QString WeeklyPath() const;         // ".w1bak.zeldb7"
    QString PreviousWeeklyPath() const; // ".w2bak.zeldb7"

    // Writes the copies as at the time now (seconds since 1970); a renewed weekly copy gets
    // now as its file time, so the seven days count from it. A weekly step that fails ends
    // the weekly work silently. True when every copy that was due was written.
    bool Write(qint64 now);

private:
    bool WriteWeekly(qint64 now);

    QString databasePath_;
};

// Copies the SQLite database at source to target through the backup interface, into a
// temporary file that replaces target only when complete. False, target untouched, on
// any failure, also when another program holds the source for more than a moment.
bool CopyDatabaseFile(const QString &source, const QString &target);
