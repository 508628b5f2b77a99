/*
 * Tests the Question model and its column properties. List columns are stored as one text with CR
 * LF between items, and out-of-range items read as empty. The tests also cover what IsEmpty
 * counts, Save writing every column even with quotes, SetListItem growing a list, UpdateTimes
 * keeping the first creation time, and values being read on first use and then kept. Further cases
 * cover properties on a missing row, a list property that saves nothing until it is read or set,
 * and 64-bit totals in element_log. NewQuestion makes each test's row and changes at most one
 * column through plain SQL.
 */
#include "tests/support/ModelDatabase.h"
#include "tests/support/TestSql.h"

#include "db/zdb3/ElementLogIntProperty.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

using namespace zdb3;

class QuestionModel : public ModelDatabase
{
protected:
    // The column name goes into the SQL as given, while the value has its quotes escaped. With no
    // column, the question stays as CreateEmptyQuestion made it.
    int NewQuestion(const QString &column = QString(), const QString &value = QString())
    {
        const int qid = CreateEmptyQuestion(handle);
        if (!column.isEmpty())
            Exec(SqlFormatArgs(u"UPDATE question SET %s='%s' WHERE qid=%d", column, EscapeSqlQuotes(value), qid));
        return qid;
    }
};

TEST_F(QuestionModel, ListsSplitAtLineBreaks)
{
    // An empty text is a list of no items, not one empty item. A trailing or leading CR LF adds
    // empty items, so "one\r\n" gives two items.
    const struct { const char *stored; std::vector<QString> items; } cases[] = {
        {"", {}},
        {"one", {QStringLiteral("one")}},
        {"one\r\ntwo", {QStringLiteral("one"), QStringLiteral("two")}},
        {"one\r\n", {QStringLiteral("one"), QString()}},
        {"\r\n\r\nthree", {QString(), QString(), QStringLiteral("three")}},
    };
    for (const auto &c : cases) {
        const int qid = NewQuestion(QStringLiteral("answer"), QString::fromUtf8(c.stored));
        // Items and counts read from the stored text, and from the list once split.
        const Question unsplit = LoadQuestion(handle, qid);
        EXPECT_EQ(unsplit.GetAnswerCount(), int(c.items.size())) << c.stored;
        // i runs one past the last item, which must read as empty.
        for (int i = 0; i <= int(c.items.size()); ++i)
            EXPECT_EQ(unsplit.GetAnswer(i), i < int(c.items.size()) ? c.items[size_t(i)] : QString()) << c.stored;
        const Question split = LoadQuestion(handle, qid);
        EXPECT_EQ(split.GetAnswerList(), c.items) << c.stored;
        EXPECT_EQ(split.GetAnswerCount(), int(c.items.size())) << c.stored;
    }
}

TEST_F(QuestionModel, ItemsOutOfRangeAreEmpty)
{
    const Question q = LoadQuestion(handle, NewQuestion(QStringLiteral("answer"), QStringLiteral("a\r\nb")));
    // "a\r\nb" has items 0 and 1. Index 5 is past the end and -1 is below zero, and both give an
    // empty string.
    EXPECT_EQ(q.GetAnswer(1), QStringLiteral("b"));
    EXPECT_EQ(q.GetAnswer(5), QString());
    EXPECT_EQ(q.GetAnswer(-1), QString());
    EXPECT_EQ(Question().GetAnswer(0), QString()) << "a placeholder reads as empty";
}

TEST_F(QuestionModel, IsEmptyLooksAtTheFiveListsOnly)
{
    EXPECT_TRUE(LoadQuestion(handle, NewQuestion()).IsEmpty());
    // wavfilename does not make a question non-empty. Each of the five list columns does.
    EXPECT_TRUE(LoadQuestion(handle, NewQuestion(QStringLiteral("wavfilename"), QStringLiteral("a.wav"))).IsEmpty());
    for (const char *column : {"question", "answer", "hint", "description", "pronounce"})
        EXPECT_FALSE(LoadQuestion(handle, NewQuestion(QString::fromUtf8(column), QStringLiteral("x"))).IsEmpty()) << column;
}

TEST_F(QuestionModel, SaveWritesEveryColumnAndKeepsQuotes)
{
    // The hint is written by SQL and never read through q, yet it must survive Save.
    const int qid = NewQuestion(QStringLiteral("hint"), QStringLiteral("kept"));
    Question q = LoadQuestion(handle, qid);
    q.SetListItem(0, QStringLiteral("it's \"quoted\""));
    // The answer list starts empty, so setting item 1 also creates an empty item 0, as the
    // read-back shows.
    q.SetAnswer(1, QStringLiteral("'b'"));
    q.SetPronounce(0, QStringLiteral("p''"));
    q.SetWavFileName(QStringLiteral("./sub/a'.wav"));
    q.SetExt1(QStringLiteral("https://example.org/?q='x'"));
    q.SetDescriptionList({QStringLiteral("d1"), QStringLiteral("d2")});
    ASSERT_TRUE(q.Save());

    const Question back = LoadQuestion(handle, qid);
    EXPECT_EQ(back.GetQuestion(0), QStringLiteral("it's \"quoted\""));
    EXPECT_EQ(back.GetAnswerList(), (std::vector<QString>{QString(), QStringLiteral("'b'")}));
    EXPECT_EQ(back.GetPronounce(0), QStringLiteral("p''"));
    EXPECT_EQ(back.GetHint(0), QStringLiteral("kept")) << "a never-read column is written back as stored";
    EXPECT_EQ(back.GetWavFileName(), QStringLiteral("./sub/a'.wav"));
    EXPECT_EQ(back.GetExt1(), QStringLiteral("https://example.org/?q='x'"));
    EXPECT_EQ(back.GetDescriptionCount(), 2);
    // The mode of a new question comes through Save unchanged.
    EXPECT_EQ(back.GetMode(), 65535);
    // Two description items are stored as "d1\r\nd2".
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM question WHERE description='d1\r\nd2' AND qid=%d", qid)), 1);
}

TEST_F(QuestionModel, SetListItemGrowsTheListWithEmptyItems)
{
    Question q = LoadQuestion(handle, NewQuestion(QStringLiteral("question"), QStringLiteral("first")));
    // Setting item 3 of the one-item list ["first"] fills items 1 and 2 with empty strings.
    EXPECT_TRUE(q.SetListItem(3, QStringLiteral("fourth")));
    EXPECT_EQ(q.GetQuestionList(),
              (std::vector<QString>{QStringLiteral("first"), QString(), QString(), QStringLiteral("fourth")}));
    // A negative index is refused and leaves the four items as they were.
    EXPECT_FALSE(q.SetListItem(-1, QStringLiteral("x")));
    EXPECT_EQ(q.GetQuestionCount(), 4);
}

TEST_F(QuestionModel, UpdateTimesSetsCreationOnlyOnce)
{
    Question q = LoadQuestion(handle, NewQuestion());
    // The first call on a ctime of 0 sets ctime and utime to the same positive time.
    q.UpdateTimes();
    const qint64 created = q.GetCtime();
    EXPECT_GT(created, 0);
    EXPECT_EQ(q.GetUtime(), created);
    ASSERT_TRUE(q.Save());

    // After ctime is set to 5 outside the object, a reloaded question keeps 5, so ctime is set
    // only while it is still 0.
    Exec(SqlFormatArgs(u"UPDATE question SET ctime=%d WHERE qid=%d", 5, q.GetQid()));
    Question again = LoadQuestion(handle, q.GetQid());
    again.UpdateTimes();
    EXPECT_EQ(again.GetCtime(), 5);
}

// A value is read once: later changes in the table are not seen, and copies keep what
// their original had loaded.
TEST_F(QuestionModel, ColumnsAreReadOnceAndCopiesKeepLoadedValues)
{
    const int qid = NewQuestion(QStringLiteral("answer"), QStringLiteral("old"));
    const Question q = LoadQuestion(handle, qid);
    EXPECT_EQ(q.GetAnswer(0), QStringLiteral("old"));
    // unread is loaded before the update but first read after it, so it sees "new". A value is
    // fetched on first access, not when the question is loaded.
    const Question unread = LoadQuestion(handle, qid);
    // The copy is made after q read its answer, so the copy carries "old".
    const Question copy = q;
    Exec(SqlFormatArgs(u"UPDATE question SET answer='new' WHERE qid=%d", qid));
    EXPECT_EQ(q.GetAnswer(0), QStringLiteral("old"));
    EXPECT_EQ(copy.GetAnswer(0), QStringLiteral("old"));
    EXPECT_EQ(unread.GetAnswer(0), QStringLiteral("new"));
}

TEST_F(QuestionModel, MissingRowReadsAsEmptyAndIsNotRetried)
{
    QuestionIntProperty mode(QStringLiteral("mode"));
    // Row 42 does not exist yet, so the load fails and the value reads as 0.
    EXPECT_FALSE(mode.Load(handle, 42));
    EXPECT_EQ(mode.GetInt(handle, 42), 0);
    QuestionRow row = modelrows::Question(42, QString(), QStringLiteral("a"));
    row.mode = 7;
    AddQuestion(row);
    // Once a load has failed, the property does not query again, so the row added since stays
    // unseen.
    EXPECT_EQ(mode.GetInt(handle, 42), 0) << "a failed load stays";

    QuestionListProperty list(QStringLiteral("answer"));
    EXPECT_FALSE(list.Load(handle, 43));
    EXPECT_EQ(list.GetListCount(handle, 43), 0);
    // Save of a missing row succeeds because the UPDATE matches no row, which is not an error.
    EXPECT_TRUE(list.Save(handle, 43)) << "updating a missing row changes nothing";
}

TEST_F(QuestionModel, ListSavesNothingUntilReadOrSet)
{
    const int qid = NewQuestion(QStringLiteral("hint"), QStringLiteral("stored"));
    // The property is neither read nor set before Save, so Save writes nothing and the outside
    // change stays.
    QuestionListProperty hint(QStringLiteral("hint"));
    Exec(SqlFormatArgs(u"UPDATE question SET hint='changed elsewhere' WHERE qid=%d", qid));
    EXPECT_TRUE(hint.Save(handle, qid));
    EXPECT_EQ(LoadQuestion(handle, qid).GetHint(0), QStringLiteral("changed elsewhere"));
}

TEST_F(QuestionModel, ElementLogTotalsSaveAndLoad)
{
    // An element_log row with id 3 and every total at zero.
    Exec(QStringLiteral("INSERT INTO element_log VALUES(3,0,0,0,0,0,'','')"));
    ElementLogIntProperty runs(QStringLiteral("nRun"));
    EXPECT_EQ(runs.GetInt(handle, 3), 0);
    runs.SetInt(4);
    EXPECT_TRUE(runs.Save(handle, 3));
    ElementLogIntProperty firstReply(QStringLiteral("FirstReplyDate"));
    // 4102444800 is above 2^31-1 (2147483647), so it must be kept as a 64-bit value.
    firstReply.SetInt(4102444800); // 2100-01-01: times do not stop at 2038
    EXPECT_TRUE(firstReply.Save(handle, 3));

    // New property objects read the saved values back from the table, not from the objects that
    // wrote them.
    EXPECT_EQ(ElementLogIntProperty(QStringLiteral("nRun")).GetInt(handle, 3), 4);
    EXPECT_EQ(ElementLogIntProperty(QStringLiteral("FirstReplyDate")).GetInt(handle, 3), 4102444800);
}
