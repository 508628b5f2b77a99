#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tests/support/SmartLearningDatabase.h"

#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "planning/smartlearning/CTabpageSmartlearningGraph.h"
#include "planning/smartlearning/CTabpageSmartlearningHost.h"
#include "planning/smartlearning/SmartLearningListModel.h"
#include "tests/support/ScriptedRandom.h"
#include "tools/PatientWriteRunner.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest/QTest>

namespace {

constexpr int kWaitMsec = 20000;

class QuietHost : public CTabpageSmartlearningHost
{
public:
    QuietHost(sqliteplus::StatementPtr handle, QString path) : handle_(std::move(handle)), path_(std::move(path)) {}

    sqliteplus::StatementPtr Handle() override { return handle_; }
    QString DatabasePath() const override { return path_; }
    StudyContext Context() const override { return {-1, 1, 0}; }
    int SmartLearningSectionId() override { return 3; }
    SmartLearningPageOptions Options() const override { return options; }
    void StoreGraphRadio(int) override {}
    void StoreGraphRange(int) override {}
    void SetStatusText(const QString &) override {}
    void UpdateGuideText() override {}
    void AnnounceProgress(const QString &) override {}
    void StartStudy() override {}
    bool ChooseElementToAdd(QWidget *, int &) override { return false; }
    QuestionContextMenuPort &QuestionMenuPort() override { return port; }
    void SpeakQuestion(const zdb3::Question &) override {}
    QString VoiceFolder() const override { return {}; }

    SmartLearningPageOptions options;
    FakeQuestionPort port;

private:
    sqliteplus::StatementPtr handle_;
    QString path_;
};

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

class CTabpageSmartlearningWriteUnderLockWindowTest : public SmartLearningDatabase,
                                                      public ::testing::WithParamInterface<ListWriteUnderLock>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        for (int qid = 100; qid < 140; ++qid)
            AddQuestion(qid, kListSid, QStringLiteral("word%1").arg(qid));
        host = std::make_unique<QuietHost>(handle, dir.filePath(QStringLiteral("model.zeldb7")));
        host->options.defaultQuestionCount = 15;
        host->options.randomReply = false;
        page = std::make_unique<CTabpageSmartlearning>(*host);
        page->SetClock([] { return kNow; });
        page->SetRandomSource(random);
        page->Worker().SetStartDelayMsec(0);
        page->resize(800, 600);
        page->show();
    }

    bool WaitForCalculation()
    {
        return QTest::qWaitFor([this] { return !page->Worker().IsBusy() && !page->Graph()->IsCalculating(); },
                               kWaitMsec);
    }

    ScriptedRandom random;
    std::unique_ptr<QuietHost> host;
    std::unique_ptr<CTabpageSmartlearning> page;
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

} // namespace
