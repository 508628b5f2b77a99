/*
 * Holds one record of the point statistics file as raw bytes: a head of four 256-byte texts, the
 * PointStat blocks, and a tail whose first 24 bytes hold six 32-bit numbers. Getters and setters
 * work on those bytes in place through point_fields, and ToBytes copies the parts back out in the
 * order the constructor read them. The ranking password is taken from its field in the head when
 * that field is not empty, else from the credential store under the record's name. Setting the
 * password writes it to the store and then blanks the field. AddRun folds a run into the pending
 * total and month blocks.
 */
#include "db/PointInfo.h"

#include "db/PointFields.h"
#include "platform/CredentialStore.h"

#include <QDateTime>
#include <cstring>

using namespace point_fields;

namespace {
// Offsets in the head (the four texts) and in the tail (after the four blocks).
constexpr int kName = 0;
constexpr int kRankingId = 256;
constexpr int kRankingPassword = 512;
constexpr int kRankingComment = 768;
constexpr int kTotalAnswerTime = 0;
constexpr int kTotalRank = 4;
constexpr int kTotalUsers = 8;
constexpr int kMonthAnswerTime = 12;
constexpr int kMonthRank = 16;
constexpr int kMonthUsers = 20;
} // namespace

bool IsSameMonth(qint64 t1, qint64 t2)
{
    // Both times become local dates, so the month boundary follows the machine's time zone.
    const QDate d1 = QDateTime::fromSecsSinceEpoch(t1).date();
    const QDate d2 = QDateTime::fromSecsSinceEpoch(t2).date();
    return d1.year() == d2.year() && d1.month() == d2.month();
}

PointInfo::PointInfo()
{
    head_.fill(0);
    tail_.fill(0);
}

PointInfo::PointInfo(const Bytes &bytes)
{
    const char *at = bytes.data();
    // Head, each block in turn, and tail are read back to back, and ToBytes writes them in the
    // same order.
    std::memcpy(head_.data(), at, kHeadSize);
    at += kHeadSize;
    for (PointStat &block : blocks_) {
        PointStat::Bytes raw;
        std::memcpy(raw.data(), at, PointStat::kSize);
        block = PointStat(raw);
        at += PointStat::kSize;
    }
    std::memcpy(tail_.data(), at, kTailSize);
}

PointInfo::Bytes PointInfo::ToBytes() const
{
    Bytes bytes;
    char *at = bytes.data();
    std::memcpy(at, head_.data(), kHeadSize);
    at += kHeadSize;
    for (const PointStat &block : blocks_) {
        std::memcpy(at, block.RawBytes().data(), PointStat::kSize);
        at += PointStat::kSize;
    }
    std::memcpy(at, tail_.data(), kTailSize);
    return bytes;
}

QString PointInfo::Name() const { return ReadText(head_.data() + kName); }
void PointInfo::SetName(const QString &name) { WriteText(head_.data() + kName, name); }
QString PointInfo::RankingId() const { return ReadText(head_.data() + kRankingId); }
void PointInfo::SetRankingId(const QString &id) { WriteText(head_.data() + kRankingId, id); }
QString PointInfo::RankingComment() const { return ReadText(head_.data() + kRankingComment); }
void PointInfo::SetRankingComment(const QString &comment) { WriteText(head_.data() + kRankingComment, comment); }

QString PointInfo::PasswordLeftInFile() const { return ReadText(head_.data() + kRankingPassword); }
void PointInfo::ClearPasswordLeftInFile() { WriteText(head_.data() + kRankingPassword, QString()); }

bool PointInfo::GetRankingPassword(QString &out) const
{
    const QString left = PasswordLeftInFile();
    // A password still in the file's field is returned before the store is asked.
    if (!left.isEmpty()) {
        out = left;
        return true;
    }
    if (!store_)
        return false;
    QString secret;
    switch (store_->Read(Name(), secret)) {
    case CredentialStore::Status::Ok:
        out = secret;
        return true;
    // No entry in the store counts as an empty password, giving true with out cleared; only a
    // store failure gives false.
    case CredentialStore::Status::NotFound:
        out.clear();
        return true;
    case CredentialStore::Status::Failed:
        break;
    }
    return false;
}

bool PointInfo::SetRankingPassword(const QString &password)
{
    if (!store_)
        return false;
    // The password is cut as a field text would be, and an empty result removes the store entry
    // instead of writing one.
    const QString fitted = FitText(password);
    const CredentialStore::Status status =
        fitted.isEmpty() ? store_->Remove(Name()) : store_->Write(Name(), fitted);
    if (status != CredentialStore::Status::Ok)
        return false;
    // The field is blanked only after the store succeeded, so a failed store call leaves the old
    // password readable.
    ClearPasswordLeftInFile();
    return true;
}

qint64 PointInfo::TotalAnswerTime() const { return ReadTime(tail_.data() + kTotalAnswerTime); }
void PointInfo::SetTotalAnswerTime(qint64 time) { WriteTime(tail_.data() + kTotalAnswerTime, time); }
int PointInfo::TotalRank() const { return ReadInt(tail_.data() + kTotalRank); }
void PointInfo::SetTotalRank(int rank) { WriteInt(tail_.data() + kTotalRank, rank); }
int PointInfo::TotalUsers() const { return ReadInt(tail_.data() + kTotalUsers); }
void PointInfo::SetTotalUsers(int users) { WriteInt(tail_.data() + kTotalUsers, users); }
qint64 PointInfo::MonthAnswerTime() const { return ReadTime(tail_.data() + kMonthAnswerTime); }
void PointInfo::SetMonthAnswerTime(qint64 time) { WriteTime(tail_.data() + kMonthAnswerTime, time); }
int PointInfo::MonthRank() const { return ReadInt(tail_.data() + kMonthRank); }
void PointInfo::SetMonthRank(int rank) { WriteInt(tail_.data() + kMonthRank, rank); }
int PointInfo::MonthUsers() const { return ReadInt(tail_.data() + kMonthUsers); }
void PointInfo::SetMonthUsers(int users) { WriteInt(tail_.data() + kMonthUsers, users); }

bool PointInfo::AddRun(const PointStat &run)
{
    PointStat::Accumulate(PendingTotal(), run);
    // A run in the same calendar month as the pending month's latest time adds to that month;
    // otherwise the month starts over from this run and the server's month block is cleared.
    if (IsSameMonth(run.LatestTime(), PendingMonth().LatestTime())) {
        PointStat::Accumulate(PendingMonth(), run);
    } else {
        ServerMonth().Clear();
        PendingMonth() = run;
    }
    return true;
}
