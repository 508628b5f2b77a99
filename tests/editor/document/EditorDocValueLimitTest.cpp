/*
 * Saves a set through the document alone, with a description or a new question one byte under and
 * one byte over zdb3::kMaxValueBytes, and checks what DoFileSave returns, the message the port
 * receives and what the question table holds afterwards. Each case reopens set 5 and clears the
 * port's messages first, so one case's message cannot pass for the next's.
 */
#include "tests/support/EditorDocFixture.h"

#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

// A set saved through the document alone, without the editing pane that refuses a long
// value as it is typed: a value at the limit is stored, one byte past it fails the save with
// its message, and nothing of the save reaches the database while the edits are kept.

namespace {

// One size to try; saved is what DoFileSave is expected to return for it.
struct LimitCase
{
    const char *name;
    qint64 bytes;
    bool saved;
};

// The values are built of ASCII letters, so their character counts are also their byte counts.
const LimitCase kCases[] = {
    {"at the limit", zdb3::kMaxValueBytes, true},
    {"one byte past", zdb3::kMaxValueBytes + 1, false},
};

} // namespace

class EditorDocValueLimitTest : public EditorDocFixture
{
protected:
    // Casting to BLOB makes length() count bytes rather than characters; the column name is
    // spliced into the SQL text, so it must be a fixed name from the test.
    qint64 StoredBytes(const char *column, int qid)
    {
        return GetSqlInt64NoThrowOf(
            handle, QStringLiteral("SELECT length(CAST(%1 AS BLOB)) FROM question WHERE qid=?").arg(QLatin1String(column)),
            {qid});
    }
};

TEST_F(EditorDocValueLimitTest, AnEditedQuestionIsStoredUpToTheLimitAndNoFurther)
{
    for (const LimitCase &c : kCases) {
        SCOPED_TRACE(c.name);
        port.messages.clear();
        auto doc = Open(QStringLiteral("5"));
        doc->EditedQuestion(1000001)->SetDescriptionList({QString(c.bytes, u'd')});
        doc->SetModifiedFlag();
        EXPECT_EQ(doc->DoFileSave(), c.saved);
        if (c.saved) {
            EXPECT_TRUE(port.messages.isEmpty());
            EXPECT_EQ(StoredBytes("description", 1000001), c.bytes);
            // Resets the description so the failing case's expected 0 shows that its save wrote
            // nothing, not what this case stored.
            ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("UPDATE question SET description='' WHERE qid=1000001")));
        } else {
            EXPECT_EQ(port.messages, QStringList{QStringLiteral("|保存に失敗しました\n\n qid : 1000001")});
            EXPECT_EQ(StoredBytes("description", 1000001), 0);
            EXPECT_EQ(doc->ChangedQuestions.count(1000001), 1u) << "the maker's edit is kept";
        }
    }
}

TEST_F(EditorDocValueLimitTest, ANewRowPastTheLimitLeavesNoQuestionAndKeepsItsId)
{
    for (const LimitCase &c : kCases) {
        SCOPED_TRACE(c.name);
        port.messages.clear();
        auto doc = Open(QStringLiteral("5"));
        const int questionsBefore = Count(QStringLiteral("SELECT count(*) FROM question"));
        // The new id is pushed onto qid_table before it is edited, so the save treats it as a row
        // of the set.
        const int newRow = doc->NextNewId();
        doc->qid_table.push_back(newRow);
        doc->EditedQuestion(newRow)->SetQuestionList({QString(c.bytes, u'q')});
        doc->SetModifiedFlag();
        EXPECT_EQ(doc->DoFileSave(), c.saved);
        if (c.saved) {
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question WHERE length(question) = %1").arg(c.bytes)), 1);
            // Removes the long row this case added, so the next case starts from the fixture's
            // rows.
            ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("DELETE FROM question WHERE length(question) > 100")));
        } else {
            ASSERT_EQ(port.messages.size(), 1);
            // Only the head of the message is compared, so the id it reports is left unchecked.
            EXPECT_TRUE(port.messages[0].startsWith(QStringLiteral("|保存に失敗しました\n\n qid : ")));
            EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), questionsBefore);
            EXPECT_EQ(doc->qid_table.back(), newRow) << "the row waits for another try under its own id";
            EXPECT_EQ(doc->ChangedQuestions.count(newRow), 1u);
        }
    }
}
