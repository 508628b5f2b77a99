#include "ResultDatabase.h"

#include "study/result/StudyResultRows.h"

class StudyResultRowsTest : public ResultDatabase
{
};

TEST_F(StudyResultRowsTest, OneRowPerQuestionOfTheRunInQidOrder)
{
    const std::vector<StudyResultRow> rows = ReadStudyResultRows(handle, log, kUid, 0, kNow);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].qid, 101);
    EXPECT_EQ(rows[0].question, QStringLiteral("【名詞】dog"));
    EXPECT_EQ(rows[0].answer, QStringLiteral("犬"));
    EXPECT_EQ(rows[0].rights, QStringLiteral("○"));
    EXPECT_EQ(rows[0].wrongs, QString());
    EXPECT_EQ(rows[0].seconds, QStringLiteral("  3.5 秒"));
    EXPECT_EQ(rows[1].question, QStringLiteral("【動詞】run"));
    EXPECT_EQ(rows[1].seconds, QStringLiteral(" 12.3 秒"));
    EXPECT_EQ(rows[2].qid, 104);
    EXPECT_EQ(rows[2].rights, QStringLiteral("○"));
    EXPECT_EQ(rows[2].wrongs, QStringLiteral("××"));
    EXPECT_EQ(rows[2].seconds, QStringLiteral("  0.0 秒"));
}

TEST_F(StudyResultRowsTest, LevelsBeforeAndAfterAreReckonedWithoutWritingThem)
{
    // Right at once climbs two levels in a typing mode and one in a four-choice mode; a
    // run with more wrong answers than right keeps the level, shown once.
    std::vector<StudyResultRow> rows = ReadStudyResultRows(handle, log, kUid, 0, kNow);
    EXPECT_EQ(rows[0].level, QStringLiteral("0 → 2"));
    EXPECT_EQ(rows[2].level, QStringLiteral("0"));
    rows = ReadStudyResultRows(handle, log, kUid, 1, kNow);
    EXPECT_EQ(rows[0].level, QStringLiteral("0 → 1"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM memory_rate")), 0);

    // A level already reached is shown as the start.
    Exec(QStringLiteral("INSERT INTO memory_rate VALUES(104,1,90,3,1,1,1,0,0,0,0,0,0,0)"));
    rows = ReadStudyResultRows(handle, log, kUid, 0, kNow);
    EXPECT_EQ(rows[2].level, QStringLiteral("3"));
}
