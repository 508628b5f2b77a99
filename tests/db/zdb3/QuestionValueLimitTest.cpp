#include "tests/support/ModelDatabase.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionRow.h"
#include "db/zdb3/RowLoading.h"

#include <functional>

using namespace zdb3;

// Every function that writes a question's values keeps them within the one limit the
// imports take: a value at the limit is stored, one byte past it is refused as a failure and
// nothing of it reaches the database, whichever way the question is written.

namespace {

// A value of that many bytes of UTF-8 in one item: letters of unit (1 to 4 bytes each),
// made up to the count with ASCII letters.
QString ValueOfBytes(qint64 bytes, const QString &unit = QStringLiteral("a"))
{
    QString text = unit.repeated(bytes / ValueBytes(unit));
    text += QString(bytes - ValueBytes(text), u'z');
    return text;
}

// The same value split into two items joined by CR LF as stored.
std::vector<QString> TwoItemsOfBytes(qint64 bytes)
{
    const qint64 first = bytes / 2;
    return {QString(first, u'a'), QString(bytes - first - kListSeparator.size(), u'b')};
}

struct WriteCase
{
    const char *name;
    const char *column;
    // Writes a value of that many bytes to the column of question qid; false when refused.
    std::function<bool(const StatementPtr &handle, int qid, qint64 bytes)> write;
    // Whether the write makes the question anew rather than changing the stored one.
    bool newRow = false;
};

const WriteCase kWriters[] = {
    {"Question::Save of a list", "hint",
     [](const StatementPtr &handle, int qid, qint64 bytes) {
         Question question = LoadQuestion(handle, qid);
         question.SetHintList({ValueOfBytes(bytes)});
         return question.Save();
     }},
    {"Question::Save of a list whose items fit only apart", "answer",
     [](const StatementPtr &handle, int qid, qint64 bytes) {
         Question question = LoadQuestion(handle, qid);
         question.SetAnswerList(TwoItemsOfBytes(bytes));
         return question.Save();
     }},
    {"Question::Save of a text of four-byte letters", "ext1",
     [](const StatementPtr &handle, int qid, qint64 bytes) {
         Question question = LoadQuestion(handle, qid);
         question.SetExt1(ValueOfBytes(bytes, QStringLiteral("😀")));
         return question.Save();
     }},
    {"QuestionListProperty::Save", "description",
     [](const StatementPtr &handle, int qid, qint64 bytes) {
         QuestionListProperty description(QStringLiteral("description"));
         description.SetItems(handle, qid, {ValueOfBytes(bytes, QStringLiteral("あ"))});
         return description.Save(handle, qid);
     }},
    {"QuestionStringProperty::Save", "wavfilename",
     [](const StatementPtr &handle, int qid, qint64 bytes) {
         QuestionStringProperty sound(QStringLiteral("wavfilename"));
         sound.SetString(ValueOfBytes(bytes));
         return sound.Save(handle, qid);
     }},
    {"QuestionRowWriter::Write of a new row", "question",
     [](const StatementPtr &handle, int qid, qint64 bytes) {
         QuestionRow row;
         row.qid = qid;
         row.question = ValueOfBytes(bytes, QStringLiteral("é"));
         return QuestionRowWriter(handle).Write(row);
     },
     true},
};

} // namespace

class QuestionValueLimitTest : public ModelDatabase
{
protected:
    static constexpr int kQid = 1000000;

    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddOldQuestion();
    }

    void AddOldQuestion() { AddQuestion(kQid, QStringLiteral("old question"), QStringLiteral("old answer")); }

    // The bytes the column holds; -1 when the question is not there.
    qint64 StoredBytes(const char *column)
    {
        return GetSqlInt64NoThrowOf(
            handle, QStringLiteral("SELECT length(CAST(%1 AS BLOB)) FROM question WHERE qid=?").arg(QLatin1String(column)),
            {kQid});
    }
};

TEST_F(QuestionValueLimitTest, EveryWriterStoresAValueAtTheLimitAndRefusesOneBytePast)
{
    for (const WriteCase &c : kWriters) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM question"));
        if (!c.newRow)
            AddOldQuestion();
        ASSERT_TRUE(c.write(handle, kQid, kMaxValueBytes));
        EXPECT_EQ(StoredBytes(c.column), kMaxValueBytes);

        Exec(QStringLiteral("DELETE FROM question"));
        if (!c.newRow)
            AddOldQuestion();
        const qint64 before = StoredBytes(c.column);
        EXPECT_FALSE(c.write(handle, kQid, kMaxValueBytes + 1));
        EXPECT_EQ(StoredBytes(c.column), before) << "nothing of the value past the limit is stored";
    }
}

// A question stored past the limit by an older build: saving it again, even with another
// column changed, is refused until the value is shortened.
TEST_F(QuestionValueLimitTest, AQuestionAlreadyPastTheLimitIsNotWrittenBackUntilShortened)
{
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("UPDATE question SET description=? WHERE qid=?"),
                           {QString(kMaxValueBytes + 1, u'd'), kQid}));
    ASSERT_EQ(StoredBytes("description"), kMaxValueBytes + 1);
    Question question = LoadQuestion(handle, kQid);
    EXPECT_EQ(question.OversizeColumn(), QStringLiteral("description"));
    question.SetAnswerList({QStringLiteral("new answer")});
    EXPECT_FALSE(question.Save());
    EXPECT_EQ(LoadQuestion(handle, kQid).GetAnswer(0), QStringLiteral("old answer"));

    question.SetDescriptionList({QStringLiteral("short")});
    EXPECT_EQ(question.OversizeColumn(), QString());
    ASSERT_TRUE(question.Save());
    EXPECT_EQ(LoadQuestion(handle, kQid).GetAnswer(0), QStringLiteral("new answer"));
}
