#include "planning/smartlearning/LevelWorkerTable.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ForgettingCurve.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cmath>

int LevelSlotOf(qint64 time, qint64 start, int periodDays)
{
    if (time < start)
        return 0;
    // Computed as the chart always has: the fraction of the period times -30, truncated
    // toward zero and taken from 1, so that rounding falls the same way at slot edges.
    const double fraction = double(time - start) / double(qint64(periodDays) * zdb3::kSecondsPerDay);
    const double slot = 1.0 - std::trunc(fraction * -30.0);
    return slot >= kLevelSlots - 1 ? kLevelSlots - 1 : int(slot);
}

void AddLevelRow(LevelTable &table, int level, const std::array<qint64, kLevelColumns> &levelTimes, qint64 start,
                 int periodDays)
{
    if (level < 0 || level > zdb3::kMaxMemoryLevel)
        return;
    // The highest level reached within each slot: levels are walked from the top, so the
    // first one met in a slot is the highest.
    std::array<int, kLevelSlots> firstSlot;
    firstSlot.fill(-1);
    for (int e = level - 1; e >= 0; --e) {
        const qint64 t = levelTimes[size_t(e)];
        if (t <= 0)
            continue;
        int &slot = firstSlot[size_t(LevelSlotOf(t, start, periodDays))];
        if (slot < 0)
            slot = e;
    }
    int highest = -1;
    for (int i = 0; i < kLevelSlots; ++i) {
        highest = std::max(highest, firstSlot[size_t(i)]);
        if (highest >= 0)
            ++table[size_t(i)][size_t(highest)];
    }
}

bool ComputeLevelTable(const sqliteplus::StatementPtr &handle, const LevelRequest &request, LevelTable &table,
                       const std::atomic<bool> *stop)
{
    for (auto &slot : table)
        slot.fill(0);
    const qint64 start = request.now - qint64(request.periodDays) * zdb3::kSecondsPerDay;
    Trace(QStringLiteral("Execute SQL\n"));
    try {
        sqliteplus::CursorPtr cursor = handle->Query(SqlFormatArgs(
            u"SELECT qid, level, l1_time, l2_time, l3_time, l4_time, l5_time, l6_time, l7_time, l8_time, l9_time,"
            u" l10_time FROM memory_rate WHERE uid=%d AND qid IN (SELECT qid FROM section WHERE sid=%d)",
            request.uid, request.sid));
        std::array<qint64, kLevelColumns> times;
        while (!(stop && stop->load()) && cursor->Next()) {
            const int level = cursor->GetInt(1);
            for (int e = 0; e < kLevelColumns; ++e)
                times[size_t(e)] = cursor->GetInt64(2 + e);
            AddLevelRow(table, level, times, start, request.periodDays);
        }
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
    return !(stop && stop->load());
}
