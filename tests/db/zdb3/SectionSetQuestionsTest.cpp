/*
 * Tests SetQuestions on a loaded set. It rewrites set 7's rows to a new qid list, updating only
 * the places whose qid differs and appending or deleting rows for a change in length.
 * TotalChanges, read before and after a call, counts the rows written. Set 8's interleaved rows
 * must come through every case unchanged.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

using namespace zdb3;
using Qids = std::vector<int>;

// Set 7 holds 10, 11, 12, 13 in this order; set 8's rows stand between them in the table,
// so that rows of both sets alternate by rowid.
class SectionSetQuestions : public ModelDatabase
{
protected:
    void SetUp() override
    {
        ModelDatabase::SetUp();
        AddSet(7, QStringLiteral("seven"));
        AddSet(8, QStringLiteral("eight"));
        for (int qid : {10, 11, 12, 13}) {
            AddToSet(7, qid);
            AddToSet(8, qid + 100);
        }
    }

    // Reads a set's qids back through GetSectionQuestionIds and fails the test if the read fails.
    Qids Stored(int sid)
    {
        Qids qids;
        EXPECT_TRUE(GetSectionQuestionIds(handle, qids, sid));
        return qids;
    }
};

// Each count is the places whose qid changed plus the rows added or removed. Inserting 9 in front
// changes all four places and appends one, giving 5. {10, 10} changes place 1 and drops two rows,
// giving 3. The reversed list of six rewrites four places and appends two, giving 6.
TEST_F(SectionSetQuestions, WritesOnlyThePlacesThatChanged)
{
    const struct
    {
        const char *change;
        Qids qids;
        qint64 rowsWritten;
    } cases[] = {
        {"nothing", {10, 11, 12, 13}, 0},
        {"one appended", {10, 11, 12, 13, 14}, 1},
        {"one inserted in front", {9, 10, 11, 12, 13}, 5}, // every place moves, one row more
        {"the last removed", {10, 11, 12}, 1},
        {"two swapped", {10, 12, 11, 13}, 2},
        {"one twice, the rest gone", {10, 10}, 3},
        {"all gone", {}, 4},
        {"a new order of more", {13, 12, 11, 10, 14, 15}, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // Every case first restores the original order, so only its own SetQuestions call is
        // counted.
        ASSERT_TRUE(LoadSection(handle, 7).SetQuestions({10, 11, 12, 13}));
        const qint64 before = connection.TotalChanges();
        ASSERT_TRUE(LoadSection(handle, 7).SetQuestions(c.qids));
        EXPECT_EQ(connection.TotalChanges() - before, c.rowsWritten);
        EXPECT_EQ(Stored(7), c.qids);
        EXPECT_EQ(Stored(8), (Qids{110, 111, 112, 113}));
    }
}

TEST_F(SectionSetQuestions, ARowWithoutAQuestionIsPointedAtItsPlace)
{
    // Setting 11's qid to NULL leaves a place with no question. SetQuestions counts it as changed
    // and writes 11 back, so no NULL row remains.
    Exec(QStringLiteral("UPDATE section SET qid=NULL WHERE sid=7 AND qid=11"));
    ASSERT_TRUE(LoadSection(handle, 7).SetQuestions({10, 11, 12, 13}));
    EXPECT_EQ(Stored(7), (Qids{10, 11, 12, 13}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE qid IS NULL")), 0);
}

TEST_F(SectionSetQuestions, ProgressHearsThePlacesAndCanStopTheWrite)
{
    Qids many;
    for (int qid = 1; qid <= 10000; ++qid)
        many.push_back(qid);
    std::vector<qint64> heard;
    // The test opens the transaction itself, so the rollback below also undoes the 10000-place
    // write made inside it.
    ASSERT_TRUE(BeginTransaction(handle));
    ASSERT_TRUE(LoadSection(handle, 7).SetQuestions(many, [&heard](qint64 done, qint64 total) {
        EXPECT_EQ(total, 10000);
        heard.push_back(done);
        return true;
    }));
    // Reports start at 0 and never go back, and there are more than two of them for 10000 places.
    EXPECT_EQ(heard.front(), 0);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_GT(heard.size(), 2u);

    // Stopped at its first report the write fails, and the caller's rollback leaves the
    // set as it was.
    EXPECT_FALSE(LoadSection(handle, 7).SetQuestions({13, 12}, [](qint64, qint64) { return false; }));
    ASSERT_TRUE(RollbackTransaction(handle));
    EXPECT_EQ(Stored(7), (Qids{10, 11, 12, 13}));
}

TEST_F(SectionSetQuestions, AFailedWriteIsFalse)
{
    // The trigger refuses every UPDATE of section, so the reorder fails and its UPDATE statement
    // is traced to stderr. An append needs only INSERTs, so it still succeeds.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON section BEGIN SELECT RAISE(ABORT, 'no'); END"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadSection(handle, 7).SetQuestions({11, 10, 12, 13}));
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_NE(traced.find("UPDATE section SET qid=? WHERE rowid=?"), std::string::npos) << traced;
    EXPECT_TRUE(LoadSection(handle, 7).SetQuestions({10, 11, 12, 13, 14})) << "an append updates nothing";
}
