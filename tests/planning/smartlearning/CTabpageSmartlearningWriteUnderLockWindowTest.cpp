#include "tests/planning/smartlearning/SmartlearningPageFixture.h"
#include "tests/support/HeldDatabaseWrite.h"

#include "planning/smartlearning/SmartLearningListAdder.h"
#include "planning/smartlearning/SmartLearningListModel.h"
#include "platform/ControlIds.h"
#include "tools/PatientWriteRunner.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

namespace {

// The list's removal and change of level while another program holds the database: each
// waits on a connection of its own while the window goes on painting, behind a note; a lock
// freed within the patience lets it be done once, a lock held past it is told and changes
// nothing, the rows and the selection kept.
struct ListWrite
{
    const char *what;
    int command;
    const char *rowsCounted;
    int rowsBefore;
    int rowsAfter;
    int shownAfter;
};

const ListWrite kListWrites[] = {
    {"the removal", CTabpageSmartlearning::kRemoveCommand,
     "SELECT count(*) FROM section_trash WHERE qid IN (102,103)", 0, 2, 38},
    {"the change to level B", CTabpageSmartlearning::kLevelACommand + 1,
     "SELECT count(*) FROM memory_rate WHERE qid IN (102,103) AND level=4", 0, 2, 40},
};

using ListWriteUnderLock = WriteUnderLock<ListWrite>;

class CTabpageSmartlearningWriteUnderLockWindowTest : public SmartlearningPageFixture,
                                                      public ::testing::WithParamInterface<ListWriteUnderLock>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        AddListQuestions();
        MakePage();
        page->resize(800, 600);
        page->show();
    }
};

TEST_P(CTabpageSmartlearningWriteUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrToldInUse)
{
    const ListWriteUnderLock c = GetParam();
    const std::string what = c.What();
    page->Initialize();
    ASSERT_TRUE(page->ChoiceWorker().Wait());
    ASSERT_TRUE(WaitForCalculation());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QTableView *view = page->View();
    for (int row : {2, 3})
        view->selectionModel()->select(page->Model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString rows = QString::fromLatin1(c.write->rowsCounted);
    ASSERT_EQ(Count(rows), c.write->rowsBefore);
    if (!c.held.freedWithinPatience)
        page->SetWritePatience(kShortPatienceMsec);

    OtherProgram other(dir.filePath(QStringLiteral("model.zeldb7")), c.held);
    const QString otherWrite = QStringLiteral("UPDATE question SET answer=answer WHERE qid=139");
    // The removal asks first: the other program takes the database while the learner reads.
    const bool asks = c.write->command == CTabpageSmartlearning::kRemoveCommand;
    const QStringList told = RunWriteUnderHeldLock(
        other, otherWrite, asks, [&] { page->RunCommand(c.write->command); }, what);
    if (c.held.freedWithinPatience) {
        EXPECT_TRUE(told.isEmpty()) << what << " " << told.join('|').toStdString();
        EXPECT_EQ(Count(rows), c.write->rowsAfter) << what;
        EXPECT_EQ(page->Model()->rowCount(), c.write->shownAfter) << what;
    } else {
        EXPECT_EQ(told, QStringList{QStringLiteral("データベースの書き込みに失敗しました。\n\n")
                                    + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Count(rows), c.write->rowsBefore) << what;
        EXPECT_EQ(page->Model()->rowCount(), 40) << what;
        EXPECT_EQ(view->selectionModel()->selectedRows().size(), 2) << what << ": the choice stays, to be tried again";
    }
    EXPECT_TRUE(WaitForCalculation()) << what;
}

INSTANTIATE_TEST_SUITE_P(EachWriteEachLock, CTabpageSmartlearningWriteUnderLockWindowTest,
                         ::testing::ValuesIn(EachWriteUnderEachLock(kListWrites)));

// Adding a set to the list (the add button) while another program holds the database: the
// counts the limit is checked by and the questions are read and written in one transaction
// on a connection of its own, waiting behind the note; a lock freed within the patience lets
// the set be added once and the page show it, a lock held past it is told and leaves the list
// and the page as they were.
class CTabpageSmartlearningAdditionUnderLockWindowTest : public SmartlearningPageFixture,
                                                         public ::testing::WithParamInterface<HeldDatabaseWrite>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        AddListQuestions();
        for (int qid = 200; qid < 205; ++qid)
            AddQuestion(qid, kSourceSid, QStringLiteral("new%1").arg(qid));
        MakePage();
        host->elementToAdd = kSourceSid;
        page->resize(800, 600);
        page->show();
    }
};

TEST_P(CTabpageSmartlearningAdditionUnderLockWindowTest, WaitsOffTheWindowAndAddsOnceOrTellsInUseKeepingThePage)
{
    const HeldDatabaseWrite c = GetParam();
    const std::string what = "the addition under " + c.What();
    page->Initialize();
    ASSERT_TRUE(page->ChoiceWorker().Wait());
    ASSERT_TRUE(WaitForCalculation());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QTableView *view = page->View();
    for (int row : {2, 3})
        view->selectionModel()->select(page->Model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString added = SqlFormatArgs(u"SELECT count(*) FROM section WHERE sid=%d AND qid>=200", kListSid);
    ASSERT_EQ(Count(added), 0);
    if (!c.freedWithinPatience)
        page->SetWritePatience(kShortPatienceMsec);

    OtherProgram other(dir.filePath(QStringLiteral("model.zeldb7")), c);
    auto *addButton = ControlIds::FindAs<QPushButton>(page.get(), CTabpageSmartlearning::kAddButton);
    const QStringList told = RunWriteUnderHeldLock(
        other, QStringLiteral("UPDATE question SET answer=answer WHERE qid=139"), false, [&] { addButton->click(); },
        what);
    if (c.freedWithinPatience) {
        EXPECT_EQ(told, QStringList{QStringLiteral("5 個の問題を追加しました")}) << what;
        EXPECT_EQ(Count(added), 5) << what << ": added once";
        EXPECT_EQ(page->Model()->rowCount(), 45) << what;
    } else {
        EXPECT_EQ(told, QStringList{SmartLearningListAdder::FailedText() + QStringLiteral("\n\n")
                                    + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Count(added), 0) << what;
        EXPECT_EQ(page->Model()->rowCount(), 40) << what;
        EXPECT_EQ(view->selectionModel()->selectedRows().size(), 2) << what << ": the page stays as it was";
    }
    EXPECT_TRUE(WaitForCalculation()) << what;
}

INSTANTIATE_TEST_SUITE_P(EachLock, CTabpageSmartlearningAdditionUnderLockWindowTest,
                         ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
