#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/MainDialogCommandTable.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementLogQueries.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/LoopedQuestionsQueries.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/Section.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "platform/ControlIds.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "study/StudyEngine.h"
#include "study/result/CStudyResultDlg.h"
#include "study/window/CStudyDlg.h"
#include "tools/CFolderTreeCtrl.h"
#include "tests/support/MainWindowRun.h"
#include "tests/support/ModelRows.h"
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
#include <QComboBox>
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
#include <array>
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

// A set to choose in the set chooser, and how many questions it has to study.
struct ChoosableSet
{
    int sid = -1;
    QString path;
    int usable = 0;
};

// The current set as it is, and a new set in the root with its first three questions to
// study, so that the window's counts show which of the two they are of.
std::array<ChoosableSet, 2> CurrentAndSmallerSet(CZelApp &app, const QString &currentPath)
{
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(app.Connection());
    const int current = app.Context().sid;
    std::vector<int> usable;
    EXPECT_TRUE(zdb3::GetQuestionIdsWithAnswer(handle, usable, current));
    EXPECT_GT(usable.size(), 3u);
    const QString name = QStringLiteral("三問の問題集");
    const int smaller = zdb3::Folder(handle, zdb3::kRootFolderId).CreateSection(name).GetSid();
    EXPECT_TRUE(modelrows::AddToSet(handle, smaller, {usable[0], usable[1], usable[2]}));
    return {{{smaller, name, 3}, {current, currentPath, int(usable.size())}}};
}

// Chooses the set in the first set chooser that opens and hands it over with OK, then runs
// afterOk at once; rejects any chooser after it, and notes and closes every message box.
class ChooserWatcher : public QObject
{
public:
    ChooserWatcher(int sid, std::function<void()> afterOk) : sid_(sid), afterOk_(std::move(afterOk))
    {
        connect(&timer_, &QTimer::timeout, this, &ChooserWatcher::Step);
        timer_.start(20);
    }

    int choosers = 0;
    bool chosen = false;
    QStringList boxes;

private:
    void Step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            box->accept();
            return;
        }
        auto *chooser = qobject_cast<CSelectSectionDlg *>(modal);
        if (!chooser || chooser == seen_)
            return;
        seen_ = chooser;
        if (++choosers > 1) {
            chooser->reject();
            return;
        }
        auto *tree = chooser->findChild<CFolderTreeCtrl *>();
        if (!tree || !tree->SelectByData(sid_)) {
            ADD_FAILURE() << "the set is not in the chooser's tree";
            chooser->reject();
            return;
        }
        chooser->accept();
        chosen = chooser->result() == QDialog::Accepted;
        if (chosen)
            afterOk_();
    }

    int sid_;
    std::function<void()> afterOk_;
    QTimer timer_;
    QPointer<CSelectSectionDlg> seen_;
};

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

// Another program takes the database right after the set chooser's OK. The chooser read the
// set as the learner chose it, so the set becomes current at once, with no word of it being
// missing and the window never held for the lock; the counts shown stay, with the note,
// until the lock frees, and are then the chosen set's.
TEST_F(CZelDlgDatabaseLockWindowTest, ASetChosenJustBeforeAnotherProgramTakesTheDatabaseBecomesCurrentAndItsCountsShowOnceItFrees)
{
    WithMainWindow([&](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        // The first case chooses the new set, the second the one the window opened on.
        const std::array<ChoosableSet, 2> sets = CurrentAndSmallerSet(app, dialog.Current().Path());
        for (size_t n = 0; n < kDatabaseLockKinds.size(); ++n) {
            const DatabaseLockKind &c = kDatabaseLockKinds[n];
            const ChoosableSet &chosen = sets[n];
            const int shown = dialog.Counts().Question();
            ASSERT_NE(shown, chosen.usable) << c.what;
            OtherProgram other(app.Settings()[SystemSetting::DatabasePath].Value());
            ChooserWatcher watcher(chosen.sid, [&] {
                EXPECT_TRUE(other.Run(c.begin)) << c.what;
                EXPECT_TRUE(other.Run(QStringLiteral("CREATE TABLE other_program(x)"))) << c.what;
            });

            EventLoopStall meter;
            meter.Start();
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.OnCommand(MainDialogCommand::kSelectSection); });
            ASSERT_TRUE(WaitUntil([&] { return watcher.chosen; })) << c.what;
            ServeEvents(meter);
            EXPECT_LT(meter.Longest(), sqliteplus::Connection::kBusyTimeoutMsec / 2) << c.what;
            RecordProperty(c.keepsReadersOut ? "longest_stall_msec_exclusive" : "longest_stall_msec_write_lock",
                           int(meter.Longest()));
            EXPECT_TRUE(watcher.boxes.isEmpty()) << c.what << ": " << watcher.boxes.join(u'|').toStdString();
            EXPECT_EQ(watcher.choosers, 1) << c.what << ": the chooser did not come back";
            EXPECT_EQ(dialog.Current().Path(), chosen.path) << c.what;
            EXPECT_EQ(app.Context().sid, chosen.sid) << c.what;
            EXPECT_EQ(app.Options()[UserOption::LastSection].Value(), chosen.path) << c.what;
            EXPECT_EQ(dialog.WaitsForDatabase(), c.keepsReadersOut) << c.what;
            if (c.keepsReadersOut) {
                EXPECT_EQ(dialog.Counts().Question(), shown) << c.what << ": the figures shown stay while unread";
                EXPECT_EQ(StatusText(dialog), CZelDlg::kDatabaseBusyNote) << c.what;
            }

            ASSERT_TRUE(other.Run(QStringLiteral("ROLLBACK"))) << c.what;
            EXPECT_TRUE(WaitUntil([&] { return !dialog.WaitsForDatabase() && dialog.Counts().Question() == chosen.usable; }))
                << c.what << ": " << dialog.Counts().Question() << " shown, " << chosen.usable << " chosen";
            EXPECT_NE(StatusText(dialog), CZelDlg::kDatabaseBusyNote) << c.what;
        }
    });
}

// A recent set picked while another program keeps readers out is looked up off the window's
// thread behind a note: the window keeps answering, nothing calls the set missing, the set
// that was current stays until the lock frees, and the picked set then becomes current.
TEST_F(CZelDlgDatabaseLockWindowTest, ARecentSetPickedWhileTheDatabaseIsHeldBecomesCurrentOnceItFrees)
{
    WithMainWindow([&](CZelApp &app, CZelDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F3);
        const std::array<ChoosableSet, 2> sets = CurrentAndSmallerSet(app, dialog.Current().Path());
        const ChoosableSet &smaller = sets[0];
        const ChoosableSet &opened = sets[1];
        ChooserWatcher watcher(smaller.sid, [] {});
        dialog.OnCommand(MainDialogCommand::kSelectSection);
        ASSERT_TRUE(WaitUntil([&] { return dialog.Current().Path() == smaller.path && dialog.Counts().Question() == 3; }));
        auto *recent = ControlIds::FindAs<QComboBox>(&dialog, CZelDlg::kRecentListId);
        ASSERT_EQ(recent->itemText(1), opened.path);

        OtherProgram other(app.Settings()[SystemSetting::DatabasePath].Value());
        ASSERT_TRUE(other.Run(QStringLiteral("BEGIN EXCLUSIVE")));
        // The lookup waits inside the pick: the lock is freed from the window's own loop once
        // the note is up, noting what was current while it waited.
        bool freed = false;
        QString currentWhileHeld;
        QTimer freeOnNote;
        QObject::connect(&freeOnNote, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (freed || !qobject_cast<QDialog *>(modal) || modal == &dialog || qobject_cast<QMessageBox *>(modal))
                return;
            currentWhileHeld = dialog.Current().Path();
            freed = other.Run(QStringLiteral("COMMIT"));
        });
        freeOnNote.start(20);
        EventLoopStall meter;
        meter.Start();
        QTimer::singleShot(0, recent, [recent] { emit recent->activated(1); });
        ASSERT_TRUE(WaitUntil([&] { return freed; }, 60000)) << "the note came up and the lock was freed";
        EXPECT_TRUE(WaitUntil([&] {
            return dialog.Current().Path() == opened.path && !dialog.WaitsForDatabase()
                && dialog.Counts().Question() == opened.usable;
        }));
        EXPECT_LT(meter.Longest(), sqliteplus::Connection::kBusyTimeoutMsec / 2);
        RecordProperty("longest_stall_msec_exclusive", int(meter.Longest()));
        EXPECT_EQ(currentWhileHeld, smaller.path) << "nothing changes before the set is read";
        EXPECT_EQ(app.Context().sid, opened.sid);
        EXPECT_EQ(recent->itemText(0), opened.path);
        EXPECT_TRUE(watcher.boxes.isEmpty()) << watcher.boxes.join(u'|').toStdString();
    });
}

} // namespace
