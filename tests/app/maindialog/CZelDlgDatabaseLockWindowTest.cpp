#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "db/SqlRoutines.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "platform/ControlIds.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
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

#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

class CZelDlgDatabaseLockWindowTest : public ::testing::Test
{
protected:
    void WithMainWindow(const std::function<void(CZelApp &, CZelDlg &)> &body)
    {
        RunMainWindow(
            credentials,
            [](CZelApp &app) { app.Options()[UserOption::AddToSmartlearninglistAfterLearning].Set(false); }, body);
    }

    static QString StatusText(CZelDlg &dialog)
    {
        return ControlIds::FindAs<QStatusBar>(&dialog, CZelDlg::kStatusBarId)->findChild<QLabel *>()->text();
    }

    // Serves the window's events for a while that holds several of its tries again.
    static void ServeEvents(EventLoopStall &meter)
    {
        const int until = meter.Ticks() + 3 * CZelDlg::kRefreshRetryMsec / 5;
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

} // namespace
