/*
 * Window tests of CDefragDlg on an exported database that holds one question the clean-up should
 * delete. A parameterized suite lets a second connection hold the file with each lock kind. It
 * then commits once the dialog shows its waiting text, keeps holding past a shortened patience, or
 * clicks the cancel button. Each case checks that no event-loop pass took a quarter of the busy
 * time-out, that the waiting text came and went, and what the report, progress bar, question count
 * and dump show afterwards. A last test cancels right after the run starts, with the database
 * free.
 */
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "platform/ControlIds.h"
#include "tests/support/DatabaseLockKinds.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/ExportDatabase.h"
#include "tests/support/WaitUntil.h"
#include "tools/CDefragDlg.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The clean-up while another program holds the database as it begins: the window goes on
// painting and says that it waits; the lock freed, every step is done once; held past the
// patience or given up with キャンセル, the clean-up stops there, says the database is in
// use and deletes nothing.
enum class Then { Freed, HeldPast, Cancelled };

// One case: which lock the other connection takes and how the wait ends. What() labels failure
// messages and the recorded stall property.
struct HeldCleanup
{
    const DatabaseLockKind *lock;
    Then then;

    std::string What() const
    {
        return std::string(lock->what)
            + (then == Then::Freed ? ", freed" : then == Then::HeldPast ? ", held past the patience" : ", cancelled");
    }
};

class CDefragDlgUnderLockWindowTest : public ::testing::TestWithParam<HeldCleanup>
{
protected:
    // Used only in the held-past case, so that case ends well before the default patience would.
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        // In no set and not in the trash: the clean-up's to delete.
        ASSERT_TRUE(modelrows::AddQuestion(db.handle, modelrows::Question(1000006, QStringLiteral("鳥"), QStringLiteral("bird"))));
        // Opens the same file the dialog will clean, standing in for the other program.
        other.Open(Path());
    }

    QString Path() const { return db.dir.filePath(QStringLiteral("export.zeldb7")); }
    // Each call runs on a fresh statement of the other connection; false means the SQL failed.
    bool Other(const QString &sql) { return ExecuteSql(sqliteplus::NewStatement(other), sql); }
    // Counts the question added in SetUp: 1 while it remains, 0 once the clean-up has deleted it.
    int Orphans() { return GetSqlIntNoThrow(db.handle, u"SELECT count(*) FROM question WHERE qid = 1000006"); }

    ExportDatabase db;
    sqliteplus::Connection other;
};

TEST_P(CDefragDlgUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrStopsSayingInUse)
{
    const HeldCleanup c = GetParam();
    const std::string what = c.What();
    // Only the held-past case shortens the patience; the freed and cancelled cases keep
    // kWritePatienceMsec.
    CDefragDlg dialog(Path(), {}, nullptr, c.then == Then::HeldPast ? kShortPatienceMsec : kWritePatienceMsec);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Dumped before the lock so the stopped cases can be checked to leave every row as it was.
    const QString before = db.Dump();
    // The lock kind's begin statement, then a write that changes no value, leaves the other
    // connection's transaction open and holding the file.
    ASSERT_TRUE(Other(c.lock->begin) && Other(QStringLiteral("UPDATE question SET utime=utime WHERE qid=1000000"))) << what;
    // Stays true until the watcher commits, so the transaction is still closed after the run in
    // the cases where the watcher never did.
    bool held = true;
    bool waitShown = false;
    QTimer watch;
    // On the first tick that finds a waiting text, it frees the lock for Freed, clicks the cancel
    // button for Cancelled, and does nothing for HeldPast.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (waitShown || dialog.WaitingText().isEmpty())
            return;
        waitShown = true;
        if (c.then == Then::Freed)
            held = !Other(QStringLiteral("COMMIT"));
        else if (c.then == Then::Cancelled)
            ControlIds::FindAs<QPushButton>(&dialog, CDefragDlg::IDCANCEL_BUTTON)->click();
    });
    watch.start(10);

    // Spans the whole run, waiting included, to show that the wait never blocks the window's event
    // loop for long.
    EventLoopStall meter;
    meter.Start();
    dialog.OnRun();
    // The held cases need at least the patience to end, so the wait allows up to 30 s.
    ASSERT_TRUE(WaitUntil([&] { return dialog.IsFinished(); }, 30000)) << what;
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));
    watch.stop();
    if (held)
        EXPECT_TRUE(Other(QStringLiteral("COMMIT"))) << what;

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(waitShown) << what;
    EXPECT_TRUE(dialog.WaitingText().isEmpty()) << what;
    const QString report = dialog.ReportText();
    if (c.then == Then::Freed) {
        EXPECT_TRUE(report.contains(QStringLiteral("--- 完了 ---\n\n・削除した問題数：    \t\t1\n"))) << what << report.toStdString();
        EXPECT_EQ(Orphans(), 0) << what;
        EXPECT_EQ(ControlIds::FindAs<QProgressBar>(&dialog, CDefragDlg::IDC_PROGRESS)->value(), 100) << what;
        return;
    }
    // Held past or cancelled: the report stops after its first step with the in-use message, the
    // progress bar stays at 0, the question remains and the dump is unchanged.
    EXPECT_EQ(report, QStringLiteral("準備完了\n問題の整理中です...\n--- 中止 ---\n問題の整理を行えませんでした。この手順では何も変更していません。\n"
                                     "他のプログラムがデータベースを使用中です。\nしばらくしてから、もう一度お試しください。\n"))
        << what;
    EXPECT_FALSE(report.contains(QStringLiteral("完了 ---"))) << what;
    EXPECT_EQ(ControlIds::FindAs<QProgressBar>(&dialog, CDefragDlg::IDC_PROGRESS)->value(), 0) << what;
    EXPECT_EQ(Orphans(), 1) << what;
    EXPECT_EQ(db.Dump(), before) << what;
}

// Every lock kind crossed with the three endings, so three cases per lock kind.
std::vector<HeldCleanup> EachHeldCleanup()
{
    std::vector<HeldCleanup> cases;
    for (const DatabaseLockKind &lock : kDatabaseLockKinds)
        for (Then then : {Then::Freed, Then::HeldPast, Then::Cancelled})
            cases.push_back({&lock, then});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachLock, CDefragDlgUnderLockWindowTest, ::testing::ValuesIn(EachHeldCleanup()));

// キャンセル while a step runs with the database free: that step is done, the next ones
// are not, and the report says where it stopped.
TEST(CDefragDlgStopWindowTest, CancelStopsAfterTheStepUnderWay)
{
    ExportDatabase db;
    ASSERT_TRUE(db.IsReady());
    CDefragDlg dialog(db.dir.filePath(QStringLiteral("export.zeldb7")), {});
    dialog.show();
    // reject() right after OnRun asks to cancel while the first step runs. The dialog stays
    // visible and reports the stop instead of closing.
    dialog.OnRun();
    dialog.reject();
    ASSERT_TRUE(WaitUntil([&] { return dialog.IsFinished(); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ReportText(), QStringLiteral("準備完了\n問題の整理中です...\n--- 中止 ---\nキャンセルしました。ここまでの手順は完了しています。\n"));
}

} // namespace
