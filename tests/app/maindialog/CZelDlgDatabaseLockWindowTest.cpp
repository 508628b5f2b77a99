#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementLogQueries.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/LoopedQuestionsQueries.h"
#include "db/zdb3/QuestionIds.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "platform/ControlIds.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "study/StudyEngine.h"
#include "study/result/CStudyResultDlg.h"
#include "study/window/CStudyDlg.h"
#include "tests/support/MainWindowRun.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/FakeStartupPorts.h"
#include "tests/support/InstallTree.h"
#include "tests/support/MemoryCredentialStore.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WhenModalShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

// The main window while another program holds the database: it keeps painting and
// answering, shows the figures it had with a note that they are being updated, and shows
// the new ones once the lock frees.

namespace {

// Another program's connection to the database, holding its lock until told.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &path) { connection_.Open(path); }
    bool Run(const QString &sql, const sqliteplus::SqlParams &params = {})
    {
        return ExecuteSql(sqliteplus::NewStatement(connection_), sql, params);
    }

private:
    sqliteplus::Connection connection_;
};

// Takes one usable question out of the set, so that the count the window shows changes.
const QString kTakeOneQuestionOut = QStringLiteral(
    "DELETE FROM section WHERE sid=?1 AND qid=(SELECT min(s.qid) FROM section s JOIN question q ON q.qid=s.qid "
    "WHERE s.sid=?1 AND q.question!='' AND q.answer!='')");

// Before, the start of a run read its questions waiting the busy time-out twice: a window
// held for a quarter of that is a fault, not a busy machine.
constexpr qint64 kRunStartStallBoundMsec = 2 * sqliteplus::Connection::kBusyTimeoutMsec / 4;

// Notes the questions of each run that opens and ends it unanswered, and notes and answers
// every message box on the way ("No" to going over the run again).
class RunWatcher : public QObject
{
public:
    RunWatcher()
    {
        connect(&timer_, &QTimer::timeout, this, &RunWatcher::Step);
        timer_.start(20);
    }

    int runs = 0;
    std::vector<int> lastRun;
    QStringList boxes;

private:
    void Step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            if (QAbstractButton *no = box->button(QMessageBox::No))
                no->click();
            else
                box->accept();
            return;
        }
        if (auto *result = qobject_cast<CStudyResultDlg *>(modal)) {
            result->accept();
            return;
        }
        auto *study = qobject_cast<CStudyDlg *>(modal);
        if (!study || !study->Engine() || seen_ == study)
            return;
        seen_ = study;
        ++runs;
        lastRun = study->Engine()->RunQids();
        // Once this step has returned: the run's end opens its result window, which this
        // timer must then be free to close.
        QMetaObject::invokeMethod(study, &QDialog::reject, Qt::QueuedConnection);
    }

    QTimer timer_;
    QPointer<CStudyDlg> seen_;
};

// Every usable question of the current set asked in the current mode: the next run in order
// begins a new pass, and the write that ends the finished one needs the write lock.
std::vector<int> FinishThePass(CZelApp &app)
{
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(app.Connection());
    const StudyContext &context = app.Context();
    std::vector<int> usable;
    EXPECT_TRUE(zdb3::GetQuestionIdsWithAnswer(handle, usable, context.sid));
    EXPECT_TRUE(BeginTransaction(handle));
    int lid = zdb3::GetLogIdFor(handle, context.uid, context.sid, context.mid);
    if (lid < 0) {
        lid = zdb3::NextLogId(handle);
        EXPECT_TRUE(zdb3::InsertLogId(handle, lid, context.uid, context.sid, context.mid));
        EXPECT_TRUE(zdb3::InsertEmptyElementLog(handle, lid));
    }
    EXPECT_TRUE(zdb3::DeleteLoopedQuestions(handle, lid));
    for (int qid : usable)
        EXPECT_TRUE(zdb3::InsertLoopedQuestion(handle, lid, qid));
    EXPECT_TRUE(CommitTransaction(handle));
    return usable;
}

class CZelDlgDatabaseLockWindowTest : public ::testing::Test
{
protected:
    void WithMainWindow(const std::function<void(CZelApp &, CZelDlg &)> &body)
    {
        RunMainWindow(
            credentials,
            [](CZelApp &app) { app.Options()[UserOption::AddToSmartlearninglistAfterLearning].Set(false); }, body);
    }

    // The log page's runs in the order of the pass, so that the questions of a run are known.
    void WithMainWindowInOrder(const std::function<void(CZelApp &, CZelDlg &)> &body)
    {
        RunMainWindow(
            credentials,
            [](CZelApp &app) {
                app.Options()[UserOption::AddToSmartlearninglistAfterLearning].Set(false);
                app.Options()[UserOption::RandomReply].Set(false);
            },
            body);
    }

    static void PressStart(CZelDlg &dialog)
    {
        QTest::mouseClick(ControlIds::FindAs<QPushButton>(dialog.LogPage(), CTabpageLoginfo::kStartButton),
                          Qt::LeftButton);
    }

    static QString StatusText(CZelDlg &dialog)
    {
        return ControlIds::FindAs<QStatusBar>(&dialog, CZelDlg::kStatusBarId)->findChild<QLabel *>()->text();
    }

    // Serves the window's events for a while that holds several of its tries again.
    static void ServeEvents(EventLoopStall &meter)
    {
        const int until = meter.Ticks() + 3 * kRetryIntervalMsec / 5;
        WaitUntil([&] { return meter.Ticks() >= until; }, 60000);
    }

    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
};

TEST_F(CZelDlgDatabaseLockWindowTest, ARefreshKeepsTheFiguresShownWhileTheDatabaseIsHeldAndShowsTheNewOnesOnceItFrees)
{
    const auto &cases = kDatabaseLockKinds;
    WithMainWindow([&](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        for (const auto &c : cases) {
            const int usable = dialog.Counts().Question();
            const QString guide = StatusText(dialog);
            OtherProgram other(app.Settings()[SystemSetting::DatabasePath].Value());
            ASSERT_TRUE(other.Run(c.begin)) << c.what;
            ASSERT_TRUE(other.Run(kTakeOneQuestionOut, {app.Context().sid})) << c.what;

            EventLoopStall meter;
            meter.Start();
            QTimer::singleShot(0, &dialog, [&dialog] {
                dialog.RefreshView();
                QTest::keyClick(&dialog, Qt::Key_F2);
                QTest::keyClick(&dialog, Qt::Key_F3);
            });
            ServeEvents(meter);
            EXPECT_LT(meter.Longest(), sqliteplus::Connection::kBusyTimeoutMsec / 2) << c.what;
            RecordProperty(c.keepsReadersOut ? "longest_stall_msec_exclusive" : "longest_stall_msec_write_lock",
                           int(meter.Longest()));
            EXPECT_EQ(dialog.ActiveTab(), 1) << c.what << ": the keys were answered";
            EXPECT_EQ(dialog.Counts().Question(), usable) << c.what << ": what was committed is shown";
            EXPECT_EQ(dialog.WaitsForDatabase(), c.keepsReadersOut) << c.what;
            EXPECT_EQ(StatusText(dialog), c.keepsReadersOut ? CZelDlg::kDatabaseBusyNote : guide) << c.what;

            ASSERT_TRUE(other.Run(QStringLiteral("COMMIT"))) << c.what;
            if (!c.keepsReadersOut)
                dialog.RefreshView();
            EXPECT_TRUE(WaitUntil([&] { return !dialog.WaitsForDatabase() && dialog.Counts().Question() == usable - 1; }))
                << c.what << ": " << dialog.Counts().Question() << " of " << usable;
            EXPECT_EQ(StatusText(dialog), guide) << c.what;
        }
    });
}

TEST_F(CZelDlgDatabaseLockWindowTest, TheSmartLearningPageChoosesAwayFromTheWindowWhileTheDatabaseIsHeld)
{
    WithMainWindow([&](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *page = dialog.SmartLearningPage();
        ASSERT_TRUE(page->ChoiceWorker().Wait());
        const size_t chosen = page->List().Checked().size();
        ASSERT_GT(chosen, 0u);

        OtherProgram other(app.Settings()[SystemSetting::DatabasePath].Value());
        ASSERT_TRUE(other.Run(QStringLiteral("BEGIN EXCLUSIVE")));
        EventLoopStall meter;
        meter.Start();
        QTimer::singleShot(0, page, [page] { page->Renew(); });
        ServeEvents(meter);
        EXPECT_LT(meter.Longest(), sqliteplus::Connection::kBusyTimeoutMsec / 2);
        RecordProperty("longest_stall_msec", int(meter.Longest()));
        EXPECT_TRUE(page->ChoiceWorker().IsBusy()) << "the choice waits for the lock on its own thread";

        ASSERT_TRUE(other.Run(QStringLiteral("COMMIT")));
        EXPECT_TRUE(page->ChoiceWorker().Wait());
        EXPECT_EQ(page->List().Checked().size(), chosen) << "a choice as big, made once the lock freed";
    });
}

// The start button while another program holds the database: the window keeps answering,
// asks for no impossible count and says that the run waits; the run starts by itself once
// the database frees, with the questions the learner asked for.
TEST_F(CZelDlgDatabaseLockWindowTest, TheStartButtonWaitsForAHeldDatabaseAndTheRunStartsOnceItFrees)
{
    WithMainWindowInOrder([&](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        RunWatcher watcher;
        for (const auto &c : kDatabaseLockKinds) {
            const std::vector<int> usable = FinishThePass(app);
            ASSERT_GE(usable.size(), 3u);
            dialog.RefreshView();
            dialog.LogPage()->SetQuestionCount(3);
            const QString guide = StatusText(dialog);
            const int runs = watcher.runs;
            OtherProgram other(app.Settings()[SystemSetting::DatabasePath].Value());
            ASSERT_TRUE(other.Run(c.begin)) << c.what;
            ASSERT_TRUE(other.Run(QStringLiteral("CREATE TABLE other_program(x)"))) << c.what;

            EventLoopStall meter;
            meter.Start();
            QTimer::singleShot(0, &dialog, [&dialog] { PressStart(dialog); });
            ServeEvents(meter);
            EXPECT_LT(meter.Longest(), kRunStartStallBoundMsec) << c.what;
            RecordProperty(c.keepsReadersOut ? "longest_stall_msec_exclusive" : "longest_stall_msec_write_lock",
                           int(meter.Longest()));
            EXPECT_EQ(watcher.runs, runs) << c.what << ": no run while the database is held";
            EXPECT_TRUE(watcher.boxes.isEmpty()) << c.what << ": " << watcher.boxes.join(u'|').toStdString();
            EXPECT_TRUE(dialog.RunWaitsForDatabase()) << c.what;
            EXPECT_EQ(StatusText(dialog), CZelDlg::kRunWaitsNote) << c.what;

            ASSERT_TRUE(other.Run(QStringLiteral("ROLLBACK"))) << c.what;
            EXPECT_TRUE(WaitUntil([&] { return watcher.runs == runs + 1; })) << c.what;
            EXPECT_EQ(watcher.lastRun, std::vector<int>(usable.begin(), usable.begin() + 3))
                << c.what << ": the first questions of a new pass";
            EXPECT_FALSE(dialog.RunWaitsForDatabase()) << c.what;
            EXPECT_EQ(StatusText(dialog), guide) << c.what;
            watcher.boxes.clear();
        }
    });
}

// The smart-learning page chose its run on a thread of its own, but the run's start reads the
// learner's log: its start button waits for the database as the log page's does.
TEST_F(CZelDlgDatabaseLockWindowTest, TheSmartLearningStartWaitsForAHeldDatabaseAndRunsTheChoiceOnceItFrees)
{
    WithMainWindow([&](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F6);
        CTabpageSmartlearning *page = dialog.SmartLearningPage();
        ASSERT_TRUE(page->ChoiceWorker().Wait());
        const std::set<int> chosen = page->List().Checked();
        ASSERT_FALSE(chosen.empty());
        RunWatcher watcher;
        OtherProgram other(app.Settings()[SystemSetting::DatabasePath].Value());
        ASSERT_TRUE(other.Run(QStringLiteral("BEGIN EXCLUSIVE")));

        EventLoopStall meter;
        meter.Start();
        QTimer::singleShot(0, page, [page] {
            QTest::mouseClick(ControlIds::FindAs<QPushButton>(page, CTabpageSmartlearning::kStartButton),
                              Qt::LeftButton);
        });
        ServeEvents(meter);
        EXPECT_LT(meter.Longest(), kRunStartStallBoundMsec);
        EXPECT_EQ(watcher.runs, 0);
        EXPECT_TRUE(dialog.RunWaitsForDatabase());
        EXPECT_EQ(StatusText(dialog), CZelDlg::kRunWaitsNote);

        ASSERT_TRUE(other.Run(QStringLiteral("COMMIT")));
        EXPECT_TRUE(WaitUntil([&] { return watcher.runs == 1; }));
        EXPECT_EQ(std::set<int>(watcher.lastRun.begin(), watcher.lastRun.end()), chosen);
        EXPECT_TRUE(watcher.boxes.isEmpty()) << watcher.boxes.join(u'|').toStdString();
    });
}

// Escape, or turning to another tab, gives the waiting run up at once: nothing starts once
// the database frees, and Escape leaves the window open.
TEST_F(CZelDlgDatabaseLockWindowTest, EscapeOrAnotherTabGivesUpARunThatWaitsForTheDatabase)
{
    WithMainWindowInOrder([&](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        const QString guide = StatusText(dialog);
        RunWatcher watcher;
        const struct
        {
            const char *what;
            Qt::Key key;
        } cases[] = {{"Escape", Qt::Key_Escape}, {"another tab", Qt::Key_F4}};
        for (const auto &c : cases) {
            QTest::keyClick(&dialog, Qt::Key_F3);
            OtherProgram other(app.Settings()[SystemSetting::DatabasePath].Value());
            ASSERT_TRUE(other.Run(QStringLiteral("BEGIN EXCLUSIVE"))) << c.what;
            PressStart(dialog);
            ASSERT_TRUE(dialog.RunWaitsForDatabase()) << c.what;
            QElapsedTimer key;
            key.start();
            QTest::keyClick(&dialog, c.key);
            // A quarter of the busy time-out that the question history's list once waited.
            EXPECT_LT(key.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << c.what;
            EXPECT_FALSE(dialog.RunWaitsForDatabase()) << c.what;
            EXPECT_TRUE(dialog.isVisible()) << c.what;

            ASSERT_TRUE(other.Run(QStringLiteral("COMMIT"))) << c.what;
            EventLoopStall meter;
            meter.Start();
            ServeEvents(meter);
            EXPECT_EQ(watcher.runs, 0) << c.what;
        }
        QTest::keyClick(&dialog, Qt::Key_F3);
        EXPECT_TRUE(WaitUntil([&] { return StatusText(dialog) == guide; }));
    });
}

} // namespace
