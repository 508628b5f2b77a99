#include "StudyWindowFixture.h"

#include "platform/CProgressDlg.h"
#include "study/window/StudyWindowRunEnd.h"
#include "tests/support/WaitForSignals.h"
#include "tests/support/WhenModalShown.h"

#include <QMessageBox>
#include <QSignalSpy>

// The end of a run while another program holds the database's write lock (a second
// connection in BEGIN IMMEDIATE, as an import holds it): the window goes on serving its
// events, shows that it waits, lets the learner stop waiting, and the run lands once the
// lock is free.

namespace {

class StudyRunSaveTest : public StudyWindowTest
{
protected:
    // Answers the one question of the run; the run then ends and its save begins.
    void FinishRun()
    {
        Open(0, {201});
        WaitForQuestion();
        Type(QStringLiteral("apple"));
        QTRY_VERIFY_WITH_TIMEOUT(State() == StudyState::End, 5000);
    }

    void HoldLock()
    {
        lockHolder_.Open(dir.filePath(QStringLiteral("model.zeldb7")));
        lockHandle_ = sqliteplus::NewStatement(lockHolder_);
        ASSERT_TRUE(BeginTransaction(lockHandle_));
    }
    void ReleaseLock() { ASSERT_TRUE(CommitTransaction(lockHandle_)); }

    int StoredRuns() { return Count(QStringLiteral("SELECT count(*) FROM daily_log")); }

    // The next message box, as the learner sees it, then closed.
    struct ShownBox
    {
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
    };
    void RecordNextBox()
    {
        WhenModalShown<QMessageBox>([this](QMessageBox *box) {
            boxes_.push_back(ShownBox{box->windowTitle(), box->icon(), box->text()});
            box->accept();
        });
    }
    std::vector<ShownBox> boxes_;
    int SmartListed() { return Count(QStringLiteral("SELECT count(*) FROM section WHERE sid <> %1").arg(kSid)); }

    sqliteplus::Connection lockHolder_;
    sqliteplus::StatementPtr lockHandle_;
};

TEST_F(StudyRunSaveTest, TheWindowShowsItWaitsAndTheLearnerMayStopWaiting)
{
    result_.addToSmartList = true;
    HoldLock();
    FinishRun();

    // The progress window comes from a timer of the window's own event loop: it shows only
    // while the UI thread is free.
    CProgressDlg *progress = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((progress = Dialog().findChild<CProgressDlg *>()) && progress->isVisible(), 3000);
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(progress, CProgressDlg::kMessageId)->text(),
              StudyWindowRunEnd::kWaitingMessage);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(StoredRuns(), 0);

    QSignalSpy landedLater(&RunSaver(), &RunSaveWorker::PendingRunLanded);
    RecordNextBox();
    QTest::mouseClick(ControlIds::FindAs<QPushButton>(progress, CProgressDlg::kCancelId), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Ended(), 3000);
    EXPECT_EQ(Dialog().RunEnd(), StudyRunEnd::Pending);
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
    // News of the run, not an error: an information under the program's caption.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, QStringLiteral("ZEL7"));
    EXPECT_EQ(boxes_[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes_[0].text, RunSaveWorker::PendingMessage(RunSaveWorker::Holdup::Lock, true,
                                                            dir.filePath(QStringLiteral("model.zeldb7"))));
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join(u'\n').toStdString();
    EXPECT_EQ(StoredRuns(), 0);

    ReleaseLock();
    ASSERT_TRUE(WaitForSignals(landedLater, 1));
    EXPECT_EQ(StoredRuns(), 1);
    EXPECT_EQ(SmartListed(), 1) << "the addition to the smart-learning list landed with the run";
    EXPECT_EQ(notices_.shown, QStringList{QStringLiteral("1 個の問題をスマート学習リストに追加しました")})
        << "the learner hears of the addition when the run lands";
}

TEST_F(StudyRunSaveTest, AfterThePatienceTheWindowClosesAndTheRunLandsLater)
{
    patienceMsec_ = 200;
    HoldLock();
    RecordNextBox();
    FinishRun();
    QTRY_VERIFY_WITH_TIMEOUT(Ended(), 3000);
    EXPECT_EQ(Dialog().RunEnd(), StudyRunEnd::Pending);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].icon, QMessageBox::Information);
    EXPECT_TRUE(boxes_[0].text.startsWith(QStringLiteral("他のプログラムがデータベースを更新しているため")));
    EXPECT_TRUE(messages_.shown.isEmpty());

    QSignalSpy landedLater(&RunSaver(), &RunSaveWorker::PendingRunLanded);
    ReleaseLock();
    ASSERT_TRUE(WaitForSignals(landedLater, 1));
    EXPECT_EQ(StoredRuns(), 1);
}

} // namespace
