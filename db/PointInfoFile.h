#pragma once

#include "db/CountedRuns.h"
#include "db/PointInfo.h"

#include <QString>
#include <vector>

class CredentialStore;

// The service under which the credential store keeps the ranking passwords, one per
// record name.
inline const QString kRankingCredentialService = QStringLiteral("ZEL7 internet ranking");

// The point statistics of the internet ranking: every learner's PointInfo record, read
// whole from the file and written whole after each run and ranking exchange.
//
// Layout (little-endian): 16 bytes of magic, a 32-bit signed record count, then the
// records of 10240 bytes each, in list order.
//
// A file whose count does not match its length is damaged: the records that could be
// read are kept, and before the next save to that path the file is copied aside, so no
// learner's record is overwritten unseen. The file is replaced by renaming a complete
// new file over it, so an interrupted save leaves the old one whole.
//
// Beside the file, the runs whose points it holds (CountedRuns), so that a run whose
// landing was cut short adds its points once.
class PointInfoFile
{
public:
    static constexpr int kHeaderSize = 20;
    // A file of more learners than any machine has is none of ours: it is not read.
    static constexpr qint64 kMaxRecords = 4096;
    static constexpr qint64 kMaxFileBytes = kHeaderSize + kMaxRecords * PointInfo::kSize;

    // The store keeps the records' ranking passwords; it must outlive the file object.
    explicit PointInfoFile(CredentialStore &store);

    // False, nothing changed, when the file cannot be read (missing, or no regular file: a
    // FIFO or a device is never waited on) or does not start with the magic. A file larger
    // than kMaxFileBytes is damaged, with no record read. Passwords an earlier version left
    // in the file move to the credential store.
    bool Load(const QString &path);
    // False when the file cannot be written (anything but a regular file at the path or at
    // the end of its link is not replaced), or a damaged file at the path could not be
    // copied aside first. The list of counted runs beside it is written first; when it
    // cannot be, the file is written all the same and CountedRunsUnsaved says so.
    bool Save(const QString &path);
    // The last Save could not write the list of counted runs beside the file.
    bool CountedRunsUnsaved() const { return countedRunsUnsaved_; }
    // What to tell the learner when the list beside the file at path cannot be written.
    static QString CountedRunsUnsavedMessage(const QString &path);

    // Index of the first record of that name (compared as a record stores it), -1 if none.
    int Find(const QString &name) const;
    // Throw the QString "Cannot Find the User's Info" / "Out of Index".
    PointInfo &FindByUser(const QString &name);
    PointInfo &At(int index);
    // -1 when the name has a record; otherwise the index of a new cleared record.
    int AddRecord(const QString &name);
    int Count() const { return int(records_.size()); }

    // Whether the points of the run with that token were added: in memory since the last
    // Load, or in the file loaded by the list beside it. Where the list was lost, damaged
    // or could not be written, the learner's record still names the run added last, by its
    // end time, set and question: a run whose points were saved and whose landing was cut
    // short before its pending file went is that run, and is not counted again.
    bool HasCounted(const QString &token, const QString &userName, const PointStat &run) const;
    // The run's points were just added to a record; the next Save says so beside the file.
    void NoteCounted(const QString &token) { counted_.Add(token); }

    // Set by a Load that met a damaged file, until it has been copied aside.
    bool IsDamaged() const { return !damagedPath_.isEmpty(); }
    // Where the last damaged file was copied; empty when none was.
    QString SetAsidePath() const { return setAsidePath_; }
    // What to tell the learner after loading a damaged file.
    QString DamageMessage() const;

private:
    void MovePasswordsToStore();
    bool CopyDamagedFileAside(const QString &path);

    CredentialStore &store_;
    std::vector<PointInfo> records_;
    CountedRuns counted_;
    QString damagedPath_;
    QString setAsidePath_;
    bool countedRunsUnsaved_ = false;
};
