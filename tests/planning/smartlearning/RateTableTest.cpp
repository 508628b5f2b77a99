/*
 * Checks the whole-list retention file and the retention history it is built from. RateTable::Sums
 * adds up question retention at each of 1000 sample times across the period, and a progress
 * callback can cancel it. FileBytes divides the sums by a given count and writes CP932 text with a
 * header and CRLF lines. RetentionHistory reads a learner's (time, level, rate) points per
 * question from the daily logs, either in batches of questions or for a whole list in one query.
 * RetentionAt picks the point in force at a given time.
 */
#include "db/zdb3/ForgettingCurve.h"
#include "planning/smartlearning/RateTable.h"
#include "planning/smartlearning/RetentionHistory.h"
#include "platform/TextCodec.h"
#include "tests/support/HistoryDatabase.h"

#include <QDateTime>
#include <array>
#include <gtest/gtest.h>

namespace {

TEST(RateTable, TenDayFileHas999LinesFromTheSecondSample)
{
    const qint64 now = QDateTime(QDate(2026, 12, 14), QTime(12, 0)).toSecsSinceEpoch();
    const qint64 start = now - 10 * 86400;
    // One question studied at the start: level 1, rate 100.
    const std::map<int, RetentionPoints> histories = {{101, {{start, 1, 100}}}};
    // 1000 sums over 864000 s gives one sample every 864 s.
    const std::optional<std::vector<double>> sums = RateTable::Sums(histories, start, now);
    ASSERT_TRUE(sums);
    ASSERT_EQ(sums->size(), 1000u);
    // The second argument divides each sum. Here it is 2, so the lone question's retention is
    // halved on every line.
    const std::optional<QByteArray> bytes = RateTable::FileBytes(*sums, 2, start, now);
    ASSERT_TRUE(bytes);
    const QString text = TextCodec::DecodeCp932(*bytes);
    EXPECT_FALSE(bytes->contains("\n\n"));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends with CRLF, so splitting it leaves one empty last piece.
    ASSERT_EQ(lines.takeLast(), QString());
    // A header plus 999 data lines.
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines[0], QStringLiteral("時刻\tレート"));
    // The first data line is sample 2, at 2 × 864 = 1728 s after the start; the last line falls at
    // now.
    EXPECT_EQ(RateTable::SampleTime(start, now, 2), start + 1728);
    const QDateTime first = QDateTime::fromSecsSinceEpoch(start + 1728);
    // CalcRetention takes the elapsed time in days: 1728 / 86400 = 0.02.
    EXPECT_EQ(lines[1], first.toString(QStringLiteral("yyyy/MM/dd HH:mm")) + QString::asprintf("\t%.3f",
              zdb3::CalcRetention(1, 100, 1728.0 / 86400) / 2.0));
    EXPECT_TRUE(lines[999].startsWith(QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyy/MM/dd HH:mm"))));
    // 864 seconds between samples.
    EXPECT_EQ(RateTable::SampleTime(start, now, 3) - RateTable::SampleTime(start, now, 2), 864);
    // The period's day count is zero-padded to three digits in the name.
    EXPECT_EQ(RateTable::ProposedFileName(10), QStringLiteral("wholerate010.xls"));
}

TEST(RateTable, StopsWhenCancelledAndDividesNothingByZero)
{
    std::map<int, RetentionPoints> histories;
    for (int qid = 0; qid < 30; ++qid)
        histories[qid] = {{0, 2, 90}};
    int calls = 0;
    // The callback returns false on its second call; Sums stops there and returns no value.
    EXPECT_FALSE(RateTable::Sums(histories, 0, 86400, [&](int) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    // A divisor of 0 writes 0.000 rather than dividing the sums of 5.0.
    const std::optional<QByteArray> empty = RateTable::FileBytes(std::vector<double>(1000, 5.0), 0, 0, 86400);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->contains("\t0.000\r\n"));
}

TEST(RetentionHistoryAt, UsesTheLatestPointAndNothingBefore)
{
    const RetentionPoints points = {{1000, 1, 100}, {5000, 3, 60}};
    // There is no point at or before 999, so there is no value.
    EXPECT_FALSE(RetentionHistory::RetentionAt(points, 999));
    EXPECT_EQ(RetentionHistory::RetentionAt(points, 1000), 100);
    EXPECT_EQ(RetentionHistory::RetentionAt(points, 5000), 60);
    // A stored rate of 250 comes back as 100.
    EXPECT_EQ(RetentionHistory::RetentionAt({{0, 1, 250}}, 0), 100) << "clamped";
}

class RetentionHistoryTest : public HistoryDatabase
{
};

TEST_F(RetentionHistoryTest, ReadsTheLearnersPointsInBatches)
{
    AddQuestions({101, 102, 103});
    AddLog();
    // The points take these logs' fourth values, 200 and 400, as their times.
    Exec(QStringLiteral("INSERT INTO daily_log VALUES(1,%1,100,200,0,'','')").arg(kLid));
    Exec(QStringLiteral("INSERT INTO daily_log VALUES(2,%1,300,400,0,'','')").arg(kLid));
    // In question log rows the last two values are level and rate. Log 2's row goes in first, yet
    // the points come back ordered by time.
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(2,101,1,0,0,0,1.0,3,70)"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(1,101,1,0,0,0,1.0,2,90)"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(1,102,0,1,0,0,1.0,0,0)")); // no level: skipped
    std::map<int, RetentionPoints> out;
    std::vector<int> batches;
    ASSERT_TRUE(RetentionHistory::Read(handle, kUid, {101, 102, 103}, out, [&](int done) {
        batches.push_back(done);
        return true;
    }));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[101].size(), 2u);
    EXPECT_EQ(out[101][0].time, 200);
    EXPECT_EQ(out[101][0].level, 2);
    EXPECT_EQ(out[101][1].rate, 70);
    // The progress callback received the count of questions done, once, with all three.
    EXPECT_EQ(batches, std::vector<int>{3});
}

TEST_F(RetentionHistoryTest, ReadsAListInOneQueryAsTheBatchesReadItsQuestions)
{
    AddQuestions({101, 102, 103, 104});
    RemoveFromSet(104);
    AddLog();
    // Log 8 belongs to learner 2, so log 3 and question 102's level 5 in it are ignored.
    Exec(QStringLiteral("INSERT INTO log_id VALUES(8,2,%1,0)").arg(kSid)); // another learner's
    Exec(QStringLiteral("INSERT INTO daily_log VALUES(1,%1,100,200,0,'','')").arg(kLid));
    Exec(QStringLiteral("INSERT INTO daily_log VALUES(2,%1,300,400,0,'','')").arg(kLid));
    Exec(QStringLiteral("INSERT INTO daily_log VALUES(3,8,500,600,0,'','')"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(2,101,1,0,0,0,1.0,3,70)"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(1,101,1,0,0,0,1.0,2,90)"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(1,102,1,0,0,0,1.0,1,60)"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(3,102,1,0,0,0,1.0,5,40)"));
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(1,103,1,0,0,0,1.0,1,50)")); // not asked for
    Exec(QStringLiteral("INSERT INTO daily_question_log VALUES(2,104,1,0,0,0,1.0,4,80)")); // off the list

    auto flat = [](const std::map<int, RetentionPoints> &histories) {
        std::vector<std::array<qint64, 4>> rows;
        for (const auto &[qid, points] : histories)
            for (const RetentionPoint &p : points)
                rows.push_back({qid, p.time, p.level, p.rate});
        return rows;
    };
    std::map<int, RetentionPoints> batched, listed;
    ASSERT_TRUE(RetentionHistory::Read(handle, kUid, {101, 102}, batched));
    // ReadList skips 104, which was removed from the set, even though it is asked for. Read is not
    // asked for 104, so both return the same points.
    ASSERT_TRUE(RetentionHistory::ReadList(handle, kUid, kSid, {101, 102, 104}, listed));
    const std::vector<std::array<qint64, 4>> expected = {{101, 200, 2, 90}, {101, 400, 3, 70}, {102, 200, 1, 60}};
    EXPECT_EQ(flat(listed), expected);
    EXPECT_EQ(flat(batched), expected);

    // A stop flag that is already set makes ReadList return false.
    const std::atomic<bool> stop{true};
    std::map<int, RetentionPoints> stopped;
    EXPECT_FALSE(RetentionHistory::ReadList(handle, kUid, kSid, {101, 102}, stopped, &stop));
}

} // namespace
