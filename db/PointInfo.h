#pragma once

#include "db/PointStat.h"

#include <QString>
#include <QtGlobal>
#include <array>

class CredentialStore;

// True when both times, in local time, fall in the same month of the same year.
bool IsSameMonth(qint64 t1, qint64 t2);

// One learner's 10240-byte record of the point statistics file: the learner's name (the
// record's key), the ranking account, four blocks of totals and the last ranks received.
// Bytes the program does not interpret (the reserved area) are kept as read.
//
// The ranking password is not kept in the record: it lives in the credential store,
// keyed by the record's name. Only a record read from a file of an earlier version can
// still hold one in its password field, until the store has taken it over.
class PointInfo
{
public:
    static constexpr int kSize = 10240;
    using Bytes = std::array<char, kSize>;

    // Texts empty, blocks cleared, numbers and reserved bytes zero.
    PointInfo();
    explicit PointInfo(const Bytes &bytes);

    Bytes ToBytes() const;

    QString Name() const;
    void SetName(const QString &name);
    QString RankingId() const;
    void SetRankingId(const QString &id);
    QString RankingComment() const;
    void SetRankingComment(const QString &comment);

    // The password from the credential store (an earlier version's password still in the
    // field wins until it has been moved). False, out unchanged, when the store fails.
    bool GetRankingPassword(QString &out) const;
    // Stores the password in the credential store only; an empty one removes it. False
    // when the store did not confirm, and nothing changes then.
    bool SetRankingPassword(const QString &password);

    PointStat &ServerTotal() { return blocks_[kServerTotal]; }
    const PointStat &ServerTotal() const { return blocks_[kServerTotal]; }
    PointStat &ServerMonth() { return blocks_[kServerMonth]; }
    const PointStat &ServerMonth() const { return blocks_[kServerMonth]; }
    PointStat &PendingTotal() { return blocks_[kPendingTotal]; }
    const PointStat &PendingTotal() const { return blocks_[kPendingTotal]; }
    PointStat &PendingMonth() { return blocks_[kPendingMonth]; }
    const PointStat &PendingMonth() const { return blocks_[kPendingMonth]; }

    qint64 TotalAnswerTime() const;
    void SetTotalAnswerTime(qint64 time);
    int TotalRank() const;
    void SetTotalRank(int rank);
    int TotalUsers() const;
    void SetTotalUsers(int users);
    qint64 MonthAnswerTime() const;
    void SetMonthAnswerTime(qint64 time);
    int MonthRank() const;
    void SetMonthRank(int rank);
    int MonthUsers() const;
    void SetMonthUsers(int users);

    // Adds a finished run to the pending blocks; a run of a new month starts the month's
    // blocks afresh.
    bool AddRun(const PointStat &run);

    // For the file that owns the record: the store that keeps its password, and the
    // password an earlier version left in the field.
    void AttachCredentialStore(CredentialStore *store) { store_ = store; }
    QString PasswordLeftInFile() const;
    void ClearPasswordLeftInFile();

private:
    enum Block { kServerTotal, kServerMonth, kPendingTotal, kPendingMonth, kBlockCount };
    static constexpr int kHeadSize = 1024;
    static constexpr int kTailSize = kSize - kHeadSize - kBlockCount * PointStat::kSize;

    std::array<char, kHeadSize> head_;
    std::array<PointStat, kBlockCount> blocks_;
    std::array<char, kTailSize> tail_;
    CredentialStore *store_ = nullptr;
};
