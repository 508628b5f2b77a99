#pragma once

#include "db/sqliteplus/Statement.h"

#include <QtGlobal>
#include <array>

namespace sqliteplus { class SqliteCursor; }

namespace zdb3 {

// A learner's forgetting-curve state of one question: the rate when last answered
// (0-100), the level reached (0-10) and when each level was reached. Every calculation
// refers to the moment now given at construction; values once computed are kept, so an
// object answers for its own now and is dropped after use.
class MemoryRate
{
public:
    // Rate 0, level 0, no level times: the state of a question never answered.
    MemoryRate(sqliteplus::StatementPtr handle, int qid, int uid, qint64 now);

    // False when the learner has no row for the question (the zero state stays) or the
    // query fails.
    bool Load();
    bool Save() const;
    // Takes the state from a row of "SELECT * FROM memory_rate", as Load does; throws the
    // cursor's exception when the row cannot be read.
    void AssignRow(const sqliteplus::SqliteCursor &row);

    int GetQid() const { return qid_; }
    int GetUid() const { return uid_; }
    qint64 GetNow() const { return now_; }
    int GetRate() const { return rate_; }
    int GetLevel() const { return level_; }
    // When level (1-10) was reached; 0 when never.
    qint64 GetLevelReachedTime(int level) const;

    // The learner's latest answer to the question in any study mode; 0 when none.
    qint64 GetLastStudyTime();
    // Gives the latest answer read for many questions in one query, so that GetLastStudyTime
    // and what depends on it ask the database nothing more (a negative time counts as none).
    void SetLastStudyTime(qint64 time) { lastStudyTimeCache_ = qMax<qint64>(0, time); }
    // When the current level was reached; at level 0 the learner's first answer. 0 when none.
    qint64 GetLevelTime();
    // The retention at now; 0 when the question was never answered.
    int GetCurrentRate();
    // The earliest time the level may rise; 0 when the question was never answered.
    qint64 GetNextLevelUpTime();

    // Puts the question at level (0-10) by hand, reached at time; level 0 records no time.
    // The other level times stay. Does not save.
    void SetLevel(int level, qint64 time);

    // Applies one run's result: nc and ni are the question's correct and wrong replies in
    // the run (all rounds), mode the run's study mode. Does not save.
    bool Update(int mode, int nc, int ni);

private:
    // Levels a run in this mode climbs at the current level; 0 when it climbs no further.
    int LevelStep(int mode) const;

    sqliteplus::StatementPtr handle_;
    int qid_;
    int uid_;
    qint64 now_;
    int rate_ = 0;
    int level_ = 0;
    std::array<qint64, 10> levelTimes_{};
    // -1 until computed.
    int currentRateCache_ = -1;
    qint64 lastStudyTimeCache_ = -1;
    qint64 nextLevelUpTimeCache_ = -1;
};

} // namespace zdb3
