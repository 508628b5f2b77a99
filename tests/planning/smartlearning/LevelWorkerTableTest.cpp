/*
 * Checks how a period is cut into level slots and how each question's level times fill a table of
 * counts per slot and level. The pure helpers LevelSlotOf and AddLevelRow are tested first, then
 * ComputeLevelTable on a test database. The database cases check which rows count, that a failing
 * query returns false, and that an endless read stops when the connection is interrupted from
 * another thread. Stderr is captured around the failing cases.
 */
#include "tests/support/SmartLearningDatabase.h"

#include "db/sqliteplus/SqliteException.h"
#include "planning/smartlearning/LevelWorkerTable.h"

#include <chrono>
#include <future>

namespace {

constexpr qint64 kNow = 1700000000;
constexpr qint64 kDay = 86400;
constexpr int kPeriod = 10;
// The period starts ten days before kNow: 1700000000 − 864000 = 1699136000.
constexpr qint64 kStart = kNow - kPeriod * kDay;
// Ten days in 30 slots: a slot is eight hours.
constexpr qint64 kSlot = 8 * 3600;

// Slot 0 holds everything before kStart. Slots 1 to 30 follow in 8-hour steps, and times at or
// after kNow land in slot 30. For "the middle", 5 days + 1 s is 15 full slots past kStart, so the
// slot is 1 + 15 = 16.
TEST(LevelSlot, SlotBoundaries)
{
    struct Case
    {
        const char *name;
        qint64 time;
        int slot;
    } cases[] = {
        {"long before the period", kStart - 100 * kDay, 0},
        {"a second before the period", kStart - 1, 0},
        {"the start of the period", kStart, 1},
        {"the end of the first slot", kStart + kSlot - 1, 1},
        {"just into the second slot", kStart + kSlot + 1, 2},
        {"the middle", kStart + 5 * kDay + 1, 16},
        {"a second before the end", kNow - 1, 30},
        {"the end of the period (slot 31)", kNow, 30},
        {"after the end", kNow + kDay, 30},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LevelSlotOf(c.time, kStart, kPeriod), c.slot) << c.name;
}

// Column of level l in a slot.
qint32 At(const LevelTable &table, int slot, int level)
{
    // Levels count from 1, so level l is found in column l − 1.
    return table[size_t(slot)][size_t(level - 1)];
}

qint32 SlotTotal(const LevelTable &table, int slot)
{
    // Sums every level in one slot; a question should add at most one count here.
    qint32 total = 0;
    for (qint32 n : table[size_t(slot)])
        total += n;
    return total;
}

TEST(LevelRow, CountsTheHighestLevelReachedBySlot)
{
    LevelTable table{};
    // Level 3 before the period, level 4 in slot 16.
    std::array<qint64, 10> times{};
    times[0] = kStart - 30 * kDay;
    times[1] = kStart - 20 * kDay;
    times[2] = kStart - 10 * kDay;
    times[3] = kStart + 5 * kDay + 1;
    // Every slot gets exactly one count: level 3 until slot 16, where the level 4 time falls, and
    // level 4 from there to the last slot.
    AddLevelRow(table, 4, times, kStart, kPeriod);
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(At(table, slot, 3), 1) << slot;
        EXPECT_EQ(SlotTotal(table, slot), 1) << slot;
    }
    for (int slot = 16; slot < kLevelSlots; ++slot) {
        EXPECT_EQ(At(table, slot, 4), 1) << slot;
        EXPECT_EQ(SlotTotal(table, slot), 1) << slot;
    }
}

TEST(LevelRow, TheHighestLevelWithinASlotWinsAndLaterLevelsAreNotCounted)
{
    LevelTable table{};
    std::array<qint64, 10> times{};
    times[1] = kStart + 2 * kSlot + 10; // level 2 and 3 both in slot 3
    times[2] = kStart + 2 * kSlot + 20;
    times[3] = kStart + 5 * kSlot;      // level 4, but the question stands at 3 now
    AddLevelRow(table, 3, times, kStart, kPeriod);
    // Slot 2 stays empty because the level 1 time is zero and the first set time falls in slot 3
    // (1 + 2 slots + 10 s).
    EXPECT_EQ(SlotTotal(table, 2), 0);
    // The level 4 time is ignored because the current level is 3, so level 3 holds from slot 3 to
    // the end.
    for (int slot = 3; slot < kLevelSlots; ++slot)
        EXPECT_EQ(At(table, slot, 3), 1) << slot;
}

TEST(LevelRow, LevelZeroMissingTimesAndLevelsOutOfRangeAddNothing)
{
    std::array<qint64, 10> times;
    times.fill(kStart);
    LevelTable table{};
    // Levels 0, 11 and -1 lie outside 1 to 10 and add nothing, even though every time is set.
    AddLevelRow(table, 0, times, kStart, kPeriod);
    AddLevelRow(table, 11, times, kStart, kPeriod);
    AddLevelRow(table, -1, times, kStart, kPeriod);
    std::array<qint64, 10> never{};
    never[4] = -5;
    // Level 5 is not counted when its own time is negative and the others are zero.
    AddLevelRow(table, 5, never, kStart, kPeriod);
    EXPECT_EQ(table, LevelTable{});
}

class LevelTableQuery : public SmartLearningDatabase
{
};

TEST_F(LevelTableQuery, CountsTheLearnersListOnly)
{
    AddQuestion(100);
    AddRateAtLevel(100, 80, 2, kStart); // slot 1 on
    AddQuestion(101);
    AddRateAtLevel(101, 80, 5, kStart - 1); // slot 0 on
    AddRateAtLevel(101, 80, 9, kStart, 2);  // another learner's
    AddRateAtLevel(200, 80, 7, kStart);     // not in the list
    AddQuestion(102);
    AddRate(102, 80, 0);

    LevelTable table;
    const LevelRequest request{QString(), kUid, kListSid, kPeriod, kNow};
    ASSERT_TRUE(ComputeLevelTable(handle, request, table));
    // Question 101 reached level 5 one second before kStart, so it alone fills slot 0 (column 4).
    // From slot 1, question 100's level 2 joins it. The other learner's rate, question 200 outside
    // the list and question 102 at level 0 add nothing.
    LevelTable expected{};
    expected[0][4] = 1;
    for (int slot = 1; slot < kLevelSlots; ++slot) {
        expected[size_t(slot)][1] = 1;
        expected[size_t(slot)][4] = 1;
    }
    EXPECT_EQ(table, expected);
}

TEST_F(LevelTableQuery, AFailedQueryIsReported)
{
    // Without memory_rate the query fails and ComputeLevelTable returns false.
    Exec(QStringLiteral("DROP TABLE memory_rate"));
    LevelTable table;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ComputeLevelTable(handle, LevelRequest{QString(), kUid, kListSid, kPeriod, kNow}, table));
    testing::internal::GetCapturedStderr();
}

// A list whose membership never ends being read: the calculation runs until interrupted.
class EndlessList : public SmartLearningDatabase
{
protected:
    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        AddRateAtLevel(100, 80, 2, kStart);
        Exec(QStringLiteral("DROP TABLE section"));
        // The view yields no rows (x < 0), but it must first walk a recursive sequence up to
        // 10^12, so reading the membership runs until it is interrupted.
        Exec(QStringLiteral("CREATE VIEW section AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                            " WHERE x < 1000000000000) SELECT 3 AS sid, x AS qid FROM c WHERE x < 0"));
    }
};

TEST_F(EndlessList, InterruptingTheConnectionEndsTheCalculation)
{
    LevelTable table;
    testing::internal::CaptureStderr();
    // Runs the calculation on another thread so that this one can interrupt the shared connection.
    auto done = std::async(std::launch::async, [&] {
        return ComputeLevelTable(handle, LevelRequest{QString(), kUid, kListSid, kPeriod, kNow}, table);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The interrupt is repeated every 10 ms because one sent before the query starts may not stop
    // it. The 30 s deadline keeps a missed interrupt from hanging the test.
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready
           && std::chrono::steady_clock::now() < deadline)
        connection.Interrupt();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "the query was not interrupted";
    EXPECT_FALSE(done.get());
    const std::string errors = testing::internal::GetCapturedStderr();
    // The interrupted query is reported on stderr with an "Exception : " line.
    EXPECT_NE(errors.find("Exception : "), std::string::npos) << errors;
}

} // namespace
