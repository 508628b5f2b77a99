#include "planning/smartlearning/LevelWorkerTable.h"

#include "db/zdb3/ForgettingCurve.h"
#include "db/zdb3/MemoryRateQueries.h"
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
    const bool read = zdb3::ReadSetLevelTimes(handle, request.uid, request.sid,
                                              [&](int level, const zdb3::LevelTimes &times) {
                                                  if (stop && stop->load())
                                                      return false;
                                                  AddLevelRow(table, level, times, start, request.periodDays);
                                                  return true;
                                              });
    if (!read)
        return false;
    return !(stop && stop->load());
}
