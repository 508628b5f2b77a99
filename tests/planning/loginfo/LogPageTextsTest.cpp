/*
 * Checks the page's text formatting: run times in local time, study time, ratios, run counts and
 * key speed. The suite sets TZ to Japan's zone before its tests and afterwards restores the
 * earlier value, or unsets it. It calls tzset each time so the C library rereads the zone.
 */
#include "planning/loginfo/LogPageTexts.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <ctime>

namespace {

class LogPageTextsTest : public ::testing::Test
{
protected:
    // Run times are shown in local time: the learner's zone is Japan's.
    static void SetUpTestSuite()
    {
        savedZone_ = qgetenv("TZ");
        // JST-9 is a POSIX zone string nine hours ahead of UTC.
        qputenv("TZ", "JST-9");
        tzset();
    }
    static void TearDownTestSuite()
    {
        // A null saved value means TZ was unset, so it is removed rather than set empty.
        if (savedZone_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedZone_);
        tzset();
    }

private:
    static inline QByteArray savedZone_;
};

// 2024-05-06 07:08:09 in Japan.
constexpr qint64 kRunTime = 1714946889;

TEST_F(LogPageTextsTest, RunTimes)
{
    EXPECT_EQ(LogPageTexts::RunListEntry(kRunTime), QStringLiteral("[ 5/06 07:08] の学習履歴"));
    EXPECT_EQ(LogPageTexts::GraphDateLabel(kRunTime), QStringLiteral(" 5/ 6"));
    EXPECT_EQ(LogPageTexts::RunQuestionListTitle(QStringLiteral("単語"), kRunTime),
              QStringLiteral("単語 を [ 5/06 07:08] に学習した問題"));
    EXPECT_EQ(LogPageTexts::DeleteRunConfirmation(QStringLiteral("単語"), QStringLiteral("[ 5/06 07:08] の学習履歴"),
                                                  kRunTime),
              QStringLiteral("問題集 単語 の [ 5/06 07:08] の学習履歴(2024-05-06(月) 07:08:09) を消去しますか？"));
    EXPECT_EQ(LogPageTexts::DeleteAllRunsConfirmation(QStringLiteral("単語")),
              QStringLiteral("問題集 単語 の全学習履歴を消去しますか？\n（消去されるのはこのモードの履歴のみです）"));
}

TEST_F(LogPageTextsTest, StudyTime)
{
    // Up to 60 seconds shows seconds only, and 61 to 3600 shows minutes and seconds. Above that
    // come hours, minutes and seconds: 90061 = 25 × 3600 + 60 + 1. A negative time is read by its
    // size, so -125 shows as 2 min 5 s.
    const struct
    {
        qint64 seconds;
        const char *text;
    } cases[] = {
        {0, "    0 秒"},        {60, "   60 秒"},        {61, " 1 分  1 秒"},    {3600, "60 分  0 秒"},
        {3601, " 1H 00m 01s"}, {-125, " 2 分  5 秒"}, {90061, "25H 01m 01s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogPageTexts::StudyTimeText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(LogPageTextsTest, Numbers)
{
    EXPECT_EQ(LogPageTexts::RatioText(0, 0), QStringLiteral("  0.0 %"));
    // Right over right plus wrong: 2 / 3 gives 66.7 % and 7 / 7 gives 100 %. 0 / 0 shows 0.0 %.
    EXPECT_EQ(LogPageTexts::RatioText(2, 1), QStringLiteral(" 66.7 %"));
    EXPECT_EQ(LogPageTexts::RatioText(7, 0), QStringLiteral("100.0 %"));
    EXPECT_EQ(LogPageTexts::RunCountText(12), QStringLiteral("   12 回"));
    // 150 keys in 60 s is 150 a minute. -120 s is read as 2 minutes, giving 75. A zero time gives
    // 0.
    EXPECT_EQ(LogPageTexts::KeySpeedText(150, 60), QStringLiteral("    150.00 [Keys/分]"));
    EXPECT_EQ(LogPageTexts::KeySpeedText(150, -120), QStringLiteral("     75.00 [Keys/分]"));
    EXPECT_EQ(LogPageTexts::KeySpeedText(150, 0), QStringLiteral("      0.00 [Keys/分]"));
}

} // namespace
