/*
 * Tests QuestionRowWriter, which inserts a QuestionRow as a new row of the question table. It
 * checks that each field lands in its own column, that a row left at its defaults matches what
 * CreateEmptyQuestion makes, that one writer can insert row after row and keep working after a
 * refused row, and that a writer without a question table is not ready and writes nothing.
 * WholeRow turns a stored row into one comparable string.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionRow.h"
#include "db/zdb3/RowLoading.h"

using namespace zdb3;

using QuestionRowWriting = ModelDatabase;

namespace {

// Every column of a row as text, in the table's order, typed values marked, so that two rows
// compare whole.
QString WholeRow(const StatementPtr &handle, int qid)
{
    QString row;
    // typeof prefixes mode and ctime, so an integer 3 reads as "integer3" while a text "3" would
    // read as "text3".
    GetSqlStringOf(handle, row,
                   QStringLiteral("SELECT qid||'|'||question||'|'||answer||'|'||hint||'|'||description||'|'||"
                                  "wavfilename||'|'||pronounce||'|'||typeof(mode)||mode||'|'||typeof(ctime)||ctime||"
                                  "'|'||utime||'|'||ext1||'|'||ext2||'|'||ext3||'|'||ext4||'|'||ext5 "
                                  "FROM question WHERE qid = ?"),
                   {qid});
    return row;
}

} // namespace

TEST_F(QuestionRowWriting, EachFieldLandsInItsColumn)
{
    QuestionRow row;
    // The id is above 1000000, the range CreateEmptyQuestion hands out.
    row.qid = 1000005;
    // The CR LF inside the text splits it into two question items when loaded, as the list check
    // below expects.
    row.question = QStringLiteral("りんご\r\napple pie");
    row.answer = QStringLiteral("apple");
    row.hint = QStringLiteral("h");
    row.description = QStringLiteral("d");
    row.wavFileName = QStringLiteral("./a.wav");
    row.pronounce = QStringLiteral("ǽpl");
    row.mode = 3;
    // 5000000000 is larger than 2^32 (4294967296), so it survives only if the time is stored and
    // read as a 64-bit value.
    row.ctime = 5000000000; // past 32 bits
    row.utime = 5000000001;
    row.ext1 = QStringLiteral("https://example.test/");
    row.ext2 = QStringLiteral("./voice.ogg");
    row.ext3 = QStringLiteral("e3");
    row.ext4 = QStringLiteral("e4");
    row.ext5 = QStringLiteral("e5");
    QuestionRowWriter writer(handle);
    ASSERT_TRUE(writer.IsReady());
    ASSERT_TRUE(writer.Write(row));

    const Question q = LoadQuestion(handle, row.qid);
    EXPECT_EQ(q.GetQuestionList(), (std::vector<QString>{QStringLiteral("りんご"), QStringLiteral("apple pie")}));
    EXPECT_EQ(q.GetAnswer(0), row.answer);
    EXPECT_EQ(q.GetHint(0), row.hint);
    EXPECT_EQ(q.GetDescription(0), row.description);
    EXPECT_EQ(q.GetWavFileName(), row.wavFileName);
    EXPECT_EQ(q.GetPronounce(0), row.pronounce);
    EXPECT_EQ(q.GetMode(), row.mode);
    EXPECT_EQ(q.GetCtime(), row.ctime);
    EXPECT_EQ(q.GetUtime(), row.utime);
    EXPECT_EQ(q.GetExt1(), row.ext1);
    EXPECT_EQ(q.GetExt2(), row.ext2);
    // Every column appears once, in table order, separated by '|'. mode and ctime must be stored
    // as integers.
    EXPECT_EQ(WholeRow(handle, row.qid), QStringLiteral("1000005|りんご\r\napple pie|apple|h|d|./a.wav|ǽpl|integer3|"
                                                        "integer5000000000|5000000001|https://example.test/|"
                                                        "./voice.ogg|e3|e4|e5"));
}

// A row with nothing but its qid is the row CreateEmptyQuestion makes: empty texts, never
// NULL (the program compares texts with ''), and the mode of a new question.
TEST_F(QuestionRowWriting, DefaultRowIsTheNewEmptyQuestion)
{
    const int made = CreateEmptyQuestion(handle);
    QuestionRow row;
    // One past the qid just made is still free, so the insert does not collide.
    row.qid = made + 1;
    row.answer = QString(); // null, not merely empty
    ASSERT_TRUE(QuestionRowWriter(handle).Write(row));
    // mid drops the differing qid digits at the front, so everything from the first '|' onward
    // must match.
    EXPECT_EQ(WholeRow(handle, row.qid).mid(QString::number(row.qid).size()),
              WholeRow(handle, made).mid(QString::number(made).size()));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question WHERE answer IS NULL")), 0);
}

// One writer, many rows: each row's values replace the last's, and a refused row writes
// nothing and leaves the writer usable.
TEST_F(QuestionRowWriting, RowsFollowOneAnotherThroughOneStatement)
{
    QuestionRowWriter writer(handle);
    QuestionRow row;
    // Only the first row sets a hint, and the later rows clear it. That checks that a value from
    // an earlier row is not carried into a later one.
    for (int i = 0; i < 3; ++i) {
        row.qid = 1000000 + i;
        row.question = QStringLiteral("q%1").arg(i);
        if (i == 0)
            row.hint = QStringLiteral("only the first");
        else
            row.hint.clear();
        ASSERT_TRUE(writer.Write(row));
    }
    testing::internal::CaptureStderr();
    // row.qid is still 1000002 from the last pass, so this insert hits an existing qid.
    row.question = QStringLiteral("duplicate");
    EXPECT_FALSE(writer.Write(row)) << "qid taken";
    const std::string trace = testing::internal::GetCapturedStderr();
    // The logged error includes the database's unique-constraint message.
    EXPECT_NE(trace.find("UNIQUE constraint failed"), std::string::npos) << trace;
    row.qid = 1000003;
    row.question = QStringLiteral("after");
    // The same writer inserts again after the refusal.
    EXPECT_TRUE(writer.Write(row));

    // Three rows from the loop plus "after". The duplicate left neither a row nor a change to qid
    // 1000002.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question WHERE hint != ''")), 1);
    EXPECT_EQ(LoadQuestion(handle, 1000002).GetQuestion(0), QStringLiteral("q2"));
    EXPECT_EQ(LoadQuestion(handle, 1000003).GetQuestion(0), QStringLiteral("after"));
}

TEST_F(QuestionRowWriting, NoQuestionTableWritesNothing)
{
    Exec(QStringLiteral("DROP TABLE question"));
    testing::internal::CaptureStderr();
    // Without the table the writer cannot prepare its insert, so it reports not ready and every
    // Write fails.
    QuestionRowWriter writer(handle);
    EXPECT_FALSE(writer.IsReady());
    EXPECT_FALSE(writer.Write(QuestionRow{}));
    testing::internal::GetCapturedStderr();
}
