#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <array>
#include <atomic>

// The level-progress chart of a smart-learning list: for each of 31 time slots over the
// display period, how many questions stood at each memory level 1 to 10 by the end of that
// slot. Slot 0 is everything before the period; slots 1 to 30 split the period evenly.
inline constexpr int kLevelSlots = 31;
inline constexpr int kLevelColumns = 10; // column j counts level j + 1

using LevelTable = std::array<std::array<qint32, kLevelColumns>, kLevelSlots>;

// What one calculation reads: the worker gets it as values and touches nothing else.
struct LevelRequest
{
    QString databasePath;
    int uid = -1;
    int sid = -1;        // the learner's smart-learning list
    int periodDays = 10; // the display period
    qint64 now = 0;      // seconds since 1970: the end of the period
};

// The slot a level reached at time belongs in, for a period of periodDays ending
// periodDays after start: 0 before start, 1 at start, and at most 30 (a time at or after
// the end of the period is counted in the last slot).
int LevelSlotOf(qint64 time, qint64 start, int periodDays);

// Counts one question at its level (0..10) with the times at which it reached levels 1 to
// 10 (0 or less when never): from the slot in which it reached a level on, it counts at the
// highest level reached so far. Level 0, or a level outside 0..10, adds nothing.
void AddLevelRow(LevelTable &table, int level, const std::array<qint64, kLevelColumns> &levelTimes, qint64 start,
                 int periodDays);

// Fills table for the learner's list from the database. False when the query failed or
// stop was set: table then holds a partial count that must not be shown.
bool ComputeLevelTable(const sqliteplus::StatementPtr &handle, const LevelRequest &request, LevelTable &table,
                       const std::atomic<bool> *stop = nullptr);
