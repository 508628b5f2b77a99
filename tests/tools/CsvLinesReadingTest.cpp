/*
 * Checks CsvLines::Load against a large CP932 question-set file that SetUp writes into a temporary
 * folder before each test body reads path. The tests check that the progress callback reports
 * rising byte counts ending at the total, and that the lines match those LoadBytes gives for the
 * same bytes. They also check that a false return at any report cancels with no lines kept, and
 * that a missing file gives Unreadable rather than Cancelled.
 */
#include "platform/TextCodec.h"
#include "tools/CsvLines.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A question-set file of many lines in CP932, as the export writes it: large enough that its
// reading reports several times before the lines are there.
class CsvLinesReadingTest : public ::testing::Test
{
protected:
    static constexpr int kQuestionLines = 200000;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Four header lines come before the questions: the header, a name, a blank line and a1,q1.
        // This is why the counts add 4 and the last question sits at index kQuestionLines + 3.
        QString text = QStringLiteral("zelcsvfile,100\r\n名前\r\n\r\na1,q1\r\n");
        for (int i = 0; i < kQuestionLines; ++i)
            text += QStringLiteral("word%1,\"問題,%1\"\r\n").arg(i);
        bytes = TextCodec::EncodeCp932(text);
        path = dir.filePath(QStringLiteral("set.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir;
    QByteArray bytes;
    QString path;
};

TEST_F(CsvLinesReadingTest, ReportsItsReadingUpToTheEndAndGivesTheSameLines)
{
    std::vector<qint64> reports;
    qint64 total = 0;
    CsvLines lines;
    ASSERT_EQ(lines.Load(path,
                         [&](qint64 done, qint64 of) {
                             reports.push_back(done);
                             total = of;
                             return true;
                         }),
              CsvLines::LoadResult::Loaded);
    ASSERT_GE(reports.size(), 4u); // the bytes read, scanned, decoded, divided into lines
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // The last report equals the total passed as of, so progress reaches the very end.
    EXPECT_EQ(reports.back(), total);

    CsvLines whole;
    whole.LoadBytes(bytes);
    ASSERT_EQ(lines.Count(), 4 + kQuestionLines);
    ASSERT_EQ(whole.Count(), lines.Count());
    // Index 0 and 1 and 3 are header lines, 4 is the first question and kQuestionLines + 3 is the
    // last.
    for (int i : {0, 1, 3, 4, kQuestionLines + 3})
        EXPECT_EQ(lines.Line(i), whole.Line(i)) << i;
    QStringList fields;
    ASSERT_TRUE(lines.GetFields(kQuestionLines + 3, fields));
    EXPECT_EQ(fields, (QStringList{QStringLiteral("word%1").arg(kQuestionLines - 1),
                                   QStringLiteral("問題,%1").arg(kQuestionLines - 1)}));
}

TEST_F(CsvLinesReadingTest, StopsAtAnyStageWhenAskedAndKeepsNoLine)
{
    int allReports = 0;
    CsvLines counted;
    // This callback never stops, so it counts the reports of a full load, and the stop points
    // below can cover the first, a middle and the last report.
    counted.Load(path, [&](qint64, qint64) { return ++allReports > 0; });
    ASSERT_GE(allReports, 4);
    for (int stopAt : {1, allReports / 2, allReports}) {
        int reports = 0;
        CsvLines lines;
        // The callback returns false on report number stopAt; with stopAt 1 the very first report
        // already refuses.
        EXPECT_EQ(lines.Load(path, [&](qint64, qint64) { return ++reports < stopAt; }), CsvLines::LoadResult::Cancelled)
            << stopAt;
        // No report follows the refusal.
        EXPECT_EQ(reports, stopAt);
        EXPECT_EQ(lines.Count(), 0) << stopAt;
    }
}

TEST_F(CsvLinesReadingTest, AFileThatCannotBeReadIsToldApartFromACancel)
{
    CsvLines lines;
    // The callback would cancel at once, yet the expected result is Unreadable, so the failed open
    // is reported apart from any cancel.
    EXPECT_EQ(lines.Load(dir.filePath(QStringLiteral("none.csv")), [](qint64, qint64) { return false; }),
              CsvLines::LoadResult::Unreadable);
    EXPECT_EQ(lines.Count(), 0);
}

} // namespace
