#include "tests/planning/smartlearning/SmartlearningPageFixture.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/ModelRows.h"
#include "tests/support/WaitUntil.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "planning/smartlearning/ForgettingCurves.h"
#include "planning/smartlearning/GraphTimeAxis.h"
#include "planning/smartlearning/SmartLearningListModel.h"
#include "platform/ControlIds.h"

#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTableView>

namespace {

// The curve of the row the learner chooses, while another program holds the database: an
// exclusive lock keeps readers out, and the graph keeps the curve it shows and says that it
// waits, the window going on; a write lock lets readers in, and the curve is drawn at once.
class CTabpageSmartlearningCurveWindowTest : public SmartlearningPageFixture,
                                             public ::testing::WithParamInterface<DatabaseLockKind>
{
protected:
    static constexpr int kLid = 7;
    // Question 100 was studied three days ago to level 2, 101 yesterday to level 4; 102 never.
    static constexpr RetentionPoint kPoint100{kNow - 3 * kDay, 2, 90};
    static constexpr RetentionPoint kPoint101{kNow - kDay, 4, 60};

    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        AddListQuestions();
        ASSERT_TRUE(modelrows::AddLevelRecord(handle, 1, kLid, kUid, kListSid, 100, kPoint100.time, kPoint100.level,
                                              kPoint100.rate));
        ASSERT_TRUE(modelrows::AddLevelRecord(handle, 2, kLid, kUid, kListSid, 101, kPoint101.time, kPoint101.level,
                                              kPoint101.rate));
        MakePage();
        page->resize(800, 600);
        page->show();
        page->Initialize();
        ASSERT_TRUE(page->ChoiceWorker().Wait());
        ASSERT_TRUE(WaitForCalculation());
        ControlIds::FindAs<QRadioButton>(page.get(), CTabpageSmartlearning::kCurveGraphRadio)->click();
    }

    void Select(int qid)
    {
        int row = 0;
        while (row < page->Model()->rowCount() && page->List().QidAt(row) != qid)
            ++row;
        page->View()->selectionModel()->select(page->Model()->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    std::vector<QPointF> CurveOf(const RetentionPoint &point) const
    {
        const std::vector<qint64> axis = BuildTimeAxis(page->PeriodDays(), kNow);
        return ForgettingCurves::QuestionCurve({point}, axis.front(), axis.back());
    }

    bool Shows(GraphInput::Selection selection, const std::vector<QPointF> &curve = {}) const
    {
        const GraphInput shown = page->Graph()->Input();
        return shown.selection == selection && shown.selectedCurve == curve;
    }

    // Another program's hold: the lock, and a write under it so that no reader slips through
    // a write lock that has not written yet.
    void Hold(sqliteplus::Connection &other)
    {
        other.Open(connection.FilePath());
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), GetParam().begin));
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("UPDATE question SET answer=answer WHERE qid=139")));
    }
};

TEST_P(CTabpageSmartlearningCurveWindowTest, AChosenRowsCurveWaitsOffTheWindowKeepingTheGraphAndIsDrawnOnceRead)
{
    const DatabaseLockKind &lock = GetParam();
    Select(102);
    ASSERT_TRUE(WaitUntil([&] { return Shows(GraphInput::Selection::NeverStudied); }, kWaitMsec))
        << "a question never studied says so";
    Select(100);
    ASSERT_TRUE(WaitUntil([&] { return Shows(GraphInput::Selection::Curve, CurveOf(kPoint100)); }, kWaitMsec));

    const int guidesBefore = host->choices;
    sqliteplus::Connection other;
    Hold(other);
    EventLoopStall stall;
    stall.Start();
    Select(101);
    if (lock.keepsReadersOut) {
        ASSERT_TRUE(WaitUntil([&] { return page->Graph()->Input().databaseHeld; }, kWaitMsec)) << lock.what;
        EXPECT_EQ(host->status, CTabpageSmartlearning::kCurveWaitsNote) << lock.what;
        EXPECT_TRUE(Shows(GraphInput::Selection::Curve, CurveOf(kPoint100)))
            << lock.what << ": the curve shown stays, not one of a question never studied";
        // Choosing on meanwhile asks anew without waiting out the read it replaces.
        Select(102);
        Select(101);
        EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT")));
    }
    EXPECT_TRUE(WaitUntil([&] { return Shows(GraphInput::Selection::Curve, CurveOf(kPoint101)); }, kWaitMsec))
        << lock.what;
    EXPECT_FALSE(page->Graph()->Input().databaseHeld) << lock.what;
    if (lock.keepsReadersOut) {
        EXPECT_EQ(host->choices, guidesBefore + 1) << lock.what << ": the status line's guide is back";
    }
    const qint64 longest = stall.Stop();
    RecordProperty(lock.what, int(longest));
    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
    if (!lock.keepsReadersOut)
        EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT")));
    EXPECT_TRUE(WaitForCalculation());
}

INSTANTIATE_TEST_SUITE_P(EachLock, CTabpageSmartlearningCurveWindowTest, ::testing::ValuesIn(kDatabaseLockKinds));

} // namespace
