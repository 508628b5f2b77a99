/*
 * Keeps one learner's forgetting-curve state for one question and moves it to and from a
 * memory_rate row. Load or AssignRow fill the rate, the level and the ten level times.
 * GetCurrentRate and GetNextLevelUpTime derive their values from these, from the fixed now and
 * from the latest answer in question_log, caching each in a field that holds -1 until it is set.
 * Update and SetLevel change the state in memory only, so Save must follow to keep the change.
 */
#include "db/zdb3/MemoryRate.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ForgettingCurve.h"
#include "db/zdb3/KeyedSave.h"
#include "platform/Trace.h"

namespace zdb3 {

namespace {

// A level may rise no sooner than this after the latest answer, so that a question answered
// again at once does not climb twice.
constexpr qint64 kLevelUpGraceSeconds = 3 * 3600;

// Study modes: typing climbs two levels, four-choice one; the others one up to level 5.
constexpr int kTypingModes[] = {0, 2};
// Modes 1 and 3 climb one level at any level; a mode outside both pairs climbs one level only
// while the level is at most 4, so it stops at level 5.
constexpr int kChoiceModes[] = {1, 3};
constexpr int kLastLevelOfOtherModes = 4;

bool IsOneOf(int mode, const int (&modes)[2])
{
    return mode == modes[0] || mode == modes[1];
}

// A time from the question history; 0 when there is none or the query fails. Read as 64
// bits, unlike the int helpers, so times past 2038 stay whole.
qint64 QueryTime(const sqliteplus::StatementPtr &handle, const QString &sql, const sqliteplus::SqlParams &params)
{
    try {
        sqliteplus::CursorPtr cursor = handle->Query(sql, params);
        if (!cursor->Next())
            return 0;
        // A negative stored time reads as 0, the same as no answer.
        return qMax<qint64>(0, cursor->GetInt64(0));
    } catch (const sqliteplus::SqliteException &) {
        return 0;
    }
}

} // namespace

MemoryRate::MemoryRate(sqliteplus::StatementPtr handle, int qid, int uid, qint64 now)
    : handle_(std::move(handle)), qid_(qid), uid_(uid), now_(now)
{
}

qint64 MemoryRate::GetLevelReachedTime(int level) const
{
    if (level < 1 || level > kMaxMemoryLevel)
        return 0;
    return levelTimes_[size_t(level - 1)];
}

bool MemoryRate::Load()
{
    try {
        sqliteplus::CursorPtr cursor =
            handle_->Query(QStringLiteral("SELECT * from memory_rate WHERE qid=? AND uid=?"), {qid_, uid_});
        if (!cursor->Next())
            return false;
        AssignRow(*cursor);
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

void MemoryRate::AssignRow(const sqliteplus::SqliteCursor &row)
{
    // Read everything before keeping anything, so a bad row leaves the zero state whole.
    const int rate = row.GetInt(2);
    // The columns run qid, uid, rate, level, then l1_time to l10_time at 4 to 13, the order in
    // which Save's INSERT writes them.
    const int level = row.GetInt(3);
    std::array<qint64, 10> times;
    for (int i = 0; i < 10; ++i)
        times[size_t(i)] = row.GetInt64(4 + i);
    rate_ = rate;
    level_ = level;
    levelTimes_ = times;
}

bool MemoryRate::Save() const
{
    // The values are rate, level and the ten times in level order: the UPDATE's SET list and also
    // the tail of the INSERT's row after qid and uid.
    sqliteplus::SqlParams values = {rate_, level_};
    for (qint64 time : levelTimes_)
        values << time;
    return SaveByKeyCount(
        handle_, QStringLiteral("SELECT count(*) FROM memory_rate WHERE qid=? AND uid=?"),
        QStringLiteral("UPDATE memory_rate SET rate=?, level=?, l1_time=?, l2_time=?, l3_time=?, l4_time=?,"
                       " l5_time=?, l6_time=?, l7_time=?, l8_time=?, l9_time=?, l10_time=? WHERE qid=? AND uid=?"),
        QStringLiteral("INSERT INTO memory_rate VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                       " ON CONFLICT(qid, uid) DO UPDATE SET rate=excluded.rate, level=excluded.level,"
                       " l1_time=excluded.l1_time, l2_time=excluded.l2_time, l3_time=excluded.l3_time,"
                       " l4_time=excluded.l4_time, l5_time=excluded.l5_time, l6_time=excluded.l6_time,"
                       " l7_time=excluded.l7_time, l8_time=excluded.l8_time, l9_time=excluded.l9_time,"
                       " l10_time=excluded.l10_time"),
        {qid_, uid_}, values);
}

qint64 MemoryRate::GetLastStudyTime()
{
    // Read once per object; a missing or failed read is cached as 0 and is not retried.
    if (lastStudyTimeCache_ < 0) {
        lastStudyTimeCache_ = QueryTime(handle_,
                                        QStringLiteral("SELECT LastStudyTime FROM question_log WHERE qid=? AND uid=?"
                                                       " ORDER BY LastStudyTime DESC LIMIT 1"),
                                        {qid_, uid_});
    }
    return lastStudyTimeCache_;
}

qint64 MemoryRate::GetLevelTime()
{
    // A level above 10 is read as 10, so the lookup stays inside levelTimes_.
    if (level_ > 0)
        return GetLevelReachedTime(qMin(level_, kMaxMemoryLevel));
    // At level 0 there is no level time, so the earliest positive answer time stands in; this
    // value is not cached.
    return QueryTime(handle_,
                     QStringLiteral("SELECT LastStudyTime FROM question_log WHERE qid=? AND uid=?"
                                    " AND LastStudyTime > 0 ORDER BY LastStudyTime LIMIT 1"),
                     {qid_, uid_});
}

int MemoryRate::GetCurrentRate()
{
    if (currentRateCache_ >= 0)
        return currentRateCache_;
    const qint64 last = GetLastStudyTime();
    if (last <= 0)
        return 0;
    // Elapsed seconds as days: an answer 129600 seconds before now gives 1.5 days.
    const double days = double(now_ - last) * (1.0 / double(kSecondsPerDay));
    currentRateCache_ = CalcRetention(level_, rate_, days);
    return currentRateCache_;
}

qint64 MemoryRate::GetNextLevelUpTime()
{
    if (nextLevelUpTimeCache_ >= 0)
        return nextLevelUpTimeCache_;
    const qint64 levelTime = GetLevelTime();
    if (levelTime == 0) {
        nextLevelUpTimeCache_ = 0;
        return 0;
    }
    const qint64 grace = GetLastStudyTime() + kLevelUpGraceSeconds;
    // Level 0 has no interval; only the three-hour wait after the latest answer applies.
    if (level_ <= 0) {
        nextLevelUpTimeCache_ = grace;
        return grace;
    }
    // The level uses its own interval: level 3 reached at T uses index 2, which is 4 days, so due
    // is T + 345600.
    const qint64 due = levelTime + qint64(GetLevelInterval(level_ - 1)) * kSecondsPerDay;
    // The level was due already, but the question was answered less than three hours ago.
    nextLevelUpTimeCache_ = (due < now_ && now_ < grace) ? grace : due;
    return nextLevelUpTimeCache_;
}

void MemoryRate::SetLevel(int level, qint64 time)
{
    level_ = level;
    // Only levels 1 to 10 have a time slot; any other level is kept as given, without a time.
    if (level >= 1 && level <= kMaxMemoryLevel)
        levelTimes_[size_t(level - 1)] = time;
    // Both cached values depend on the level and are recomputed on next use; the latest answer
    // time does not depend on it and stays cached.
    currentRateCache_ = -1;
    nextLevelUpTimeCache_ = -1;
}

int MemoryRate::LevelStep(int mode) const
{
    if (IsOneOf(mode, kTypingModes))
        return 2;
    if (IsOneOf(mode, kChoiceModes))
        return 1;
    return level_ <= kLastLevelOfOtherModes ? 1 : 0;
}

bool MemoryRate::Update(int mode, int nc, int ni)
{
    TracePrintf("nc, ni : %d, %d\n", nc, ni);
    TracePrintf("rate   : %d\n", rate_);
    // This is the rate decayed since the last answer, taken from the stored rate before it is
    // overwritten; a question never answered starts from 0.
    int rate = GetCurrentRate();
    TracePrintf("c-rate : %d\n", rate);

    // The gain depends on the result: nc 1 with ni 0, or more right than wrong, gives 100; equal
    // counts (0 and 0 included) give 50; more wrong gives 40. For example, nc 2 and ni 3 from a
    // current 45 make 85.
    const int gain = ((nc == 1 && ni == 0) || nc > ni) ? 100 : nc == ni ? 50 : 40;
    rate_ = qMin(rate + gain, kMaxMemoryRate);
    TracePrintf("new rate : %d\n", rate_);
    // Below 80, or at level 10, only the rate changes; every path through Update returns true.
    if (rate_ < kLevelUpRate || level_ >= kMaxMemoryLevel)
        return true;

    const qint64 next = GetNextLevelUpTime();
    TracePrintf(" next-levelup-time : %lld\n", static_cast<long long>(next));
    TracePrintf(" now-time          : %lld\n", static_cast<long long>(now_));
    // A value of 0 (no level time and no answer to count from) does not hold the level back.
    if (next != 0 && now_ < next) {
        TracePrintf(" it doesn't comes the next time yet.\n");
        return true;
    }

    const int step = LevelStep(mode);
    if (step == 0) {
        TracePrintf(" no levelup\n");
        return true;
    }
    const int oldLevel = level_;
    TracePrintf(" levelup ! %d -> %d\n", oldLevel, oldLevel + step);
    // Typing at level 9 would reach 11, and the cap keeps it at 10. A two-level climb records a
    // time only for the level reached, not for the one skipped.
    level_ = qMin(oldLevel + step, kMaxMemoryLevel);
    levelTimes_[size_t(level_ - 1)] = now_;
    return true;
}

} // namespace zdb3
