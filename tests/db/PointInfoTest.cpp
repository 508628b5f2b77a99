/*
 * Checks PointInfo records and their PointStat blocks: month comparison in local time, a record's
 * byte form, limits on texts, 64-bit times, how AddRun folds a run into the pending total and
 * month blocks, and that a password lives only in a credential store.
 */
#include "db/PointInfo.h"
#include "tests/support/MemoryCredentialStore.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

qint64 LocalTime(int year, int month, int day, int hour = 12, int minute = 0)
{
    // Gives seconds since the epoch for a local wall-clock time, so month edges fall where
    // IsSameMonth sees them.
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

PointStat MakeRun(int correct, int incorrect, int points, int seconds, qint64 end, const QString &question,
              const QString &set = QStringLiteral("英単語/基本"))
{
    PointStat run;
    run.SetCorrect(correct);
    run.SetIncorrect(incorrect);
    run.SetPoints(points);
    run.SetSeconds(seconds);
    run.SetLatestTime(end);
    // A single run starts and ends at the same time.
    run.SetFirstTime(end);
    run.SetLatestSet(set);
    run.SetLatestQuestion(question);
    return run;
}

} // namespace

TEST(IsSameMonth, ComparesYearAndMonthInLocalTime)
{
    // Two times one minute apart across a month's end fall in different months, and the same month
    // in two different years also counts as different.
    EXPECT_FALSE(IsSameMonth(LocalTime(2024, 1, 31, 23, 59), LocalTime(2024, 2, 1, 0, 0)));
    EXPECT_FALSE(IsSameMonth(LocalTime(2023, 3, 10), LocalTime(2024, 3, 10)));
    EXPECT_TRUE(IsSameMonth(LocalTime(2024, 2, 1, 0, 0), LocalTime(2024, 2, 29, 23, 59)));
}

TEST(PointInfo, NewRecordIsAllZero)
{
    const PointInfo::Bytes bytes = PointInfo().ToBytes();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; }));
}

TEST(PointInfo, TextsKeepAtMost127CharactersAndLeaveNoRemnant)
{
    PointInfo info;
    info.SetName(QString(130, QLatin1Char('x')));
    EXPECT_EQ(info.Name(), QString(127, QLatin1Char('x')));

    info.SetRankingComment(QStringLiteral("a long first comment"));
    info.SetRankingComment(QStringLiteral("ok"));
    EXPECT_EQ(info.RankingComment(), QStringLiteral("ok"));
    const PointInfo::Bytes bytes = info.ToBytes();
    // The checked range starts four bytes past offset 768, just after the two-character comment,
    // and runs to 1024; any byte of the longer comment left there fails the test.
    EXPECT_TRUE(std::all_of(bytes.begin() + 768 + 4, bytes.begin() + 1024, [](char c) { return c == 0; }));

    // A surrogate pair cut at the limit would leave half a character behind.
    info.SetRankingId(QString(126, QLatin1Char('y')) + QStringLiteral("𠮷"));
    EXPECT_EQ(info.RankingId(), QString(126, QLatin1Char('y')));
}

TEST(PointInfo, TimesLastPast2038)
{
    PointStat block;
    // 3000000000 is past the largest signed 32-bit value.
    block.SetLatestTime(3000000000LL);
    EXPECT_EQ(block.LatestTime(), 3000000000LL);
}

TEST(PointInfo, RunsOfOneMonthAddUpInBothPendingBlocks)
{
    PointInfo info;
    info.AddRun(MakeRun(3, 1, 90, 40, LocalTime(2024, 5, 2), QStringLiteral("apple / りんご")));
    // This run has no question, so the first run's question stays as the latest.
    info.AddRun(MakeRun(2, 2, 60, 35, LocalTime(2024, 5, 20), QString(), QStringLiteral("英単語/果物")));

    for (const PointStat *block : {&info.PendingTotal(), &info.PendingMonth()}) {
        // These are the sums of the two runs: 3+2, 1+2, 90+60 and 40+35.
        EXPECT_EQ(block->Correct(), 5);
        EXPECT_EQ(block->Incorrect(), 3);
        EXPECT_EQ(block->Points(), 150);
        EXPECT_EQ(block->Seconds(), 75);
        EXPECT_EQ(block->LatestTime(), LocalTime(2024, 5, 20));
        EXPECT_EQ(block->LatestSet(), QStringLiteral("英単語/果物"));
        EXPECT_EQ(block->LatestQuestion(), QStringLiteral("apple / りんご"));
    }
    // The block was started by the first run; later runs leave its first time alone.
    EXPECT_EQ(info.PendingMonth().FirstTime(), LocalTime(2024, 5, 2));
}

TEST(PointInfo, RunOfNewMonthStartsTheMonthAfresh)
{
    PointInfo info;
    info.AddRun(MakeRun(3, 1, 90, 40, LocalTime(2024, 5, 31, 23, 0), QStringLiteral("a")));
    // A run of the next month must clear points already set in the server month.
    info.ServerMonth().SetPoints(500);
    const PointStat june = MakeRun(1, 0, 30, 10, LocalTime(2024, 6, 1, 9, 0), QStringLiteral("b"));
    info.AddRun(june);

    EXPECT_EQ(info.PendingMonth(), june);
    EXPECT_EQ(info.ServerMonth(), PointStat());
    // The total keeps adding across months: 90+30 points and 3+1 correct.
    EXPECT_EQ(info.PendingTotal().Points(), 120);
    EXPECT_EQ(info.PendingTotal().Correct(), 4);
}

TEST(PointInfo, PasswordGoesToTheStoreNeverIntoTheRecord)
{
    MemoryCredentialStore store;
    PointInfo info;
    info.SetName(QStringLiteral("Alice"));
    info.AttachCredentialStore(&store);

    ASSERT_TRUE(info.SetRankingPassword(QStringLiteral("pw1")));
    QString password;
    ASSERT_TRUE(info.GetRankingPassword(password));
    EXPECT_EQ(password, QStringLiteral("pw1"));
    // The record's bytes round-trip with a password set, and no password is left to be written
    // into the file.
    EXPECT_EQ(info.ToBytes(), PointInfo(info.ToBytes()).ToBytes());
    EXPECT_TRUE(info.PasswordLeftInFile().isEmpty());

    store.SetFailing(true);
    EXPECT_FALSE(info.SetRankingPassword(QStringLiteral("pw2")));
    // A failing store makes both setting and getting fail.
    EXPECT_FALSE(info.GetRankingPassword(password));
    EXPECT_TRUE(info.PasswordLeftInFile().isEmpty());

    store.SetFailing(false);
    // Setting an empty password removes the entry from the store.
    ASSERT_TRUE(info.SetRankingPassword(QString()));
    EXPECT_FALSE(store.Contains(QStringLiteral("Alice")));
}
