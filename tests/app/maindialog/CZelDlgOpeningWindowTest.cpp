#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/MainDialogCounts.h"
#include "app/maindialog/MainDialogTabs.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/questionlog/CTabpageQuestionlog.h"
#include "planning/questionlog/QuestionlogListModel.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "platform/ControlIds.h"
#include "settings/CIntSettingItem.h"
#include "settings/CUserOptions.h"
#include "tests/support/MainWindowRun.h"
#include "tests/support/FakeStartupPorts.h"
#include "tests/support/InstallTree.h"
#include "tests/support/MemoryCredentialStore.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"
#include "tests/support/WhenModalShown.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// The main window's opening on the installed sample database: only the page of the tab it
// opens on is built with it, and every other page is built at its first show or use,
// showing what the window's last refresh would have given it.

namespace {


class CZelDlgOpeningWindowTest : public ::testing::Test
{
protected:
    // Starts the program with the main window opening on startTab; the body runs on the
    // window once it shows.
    void WithMainWindow(int startTab, const std::function<void(CZelApp &, CZelDlg &)> &body)
    {
        RunMainWindow(
            credentials, [startTab](CZelApp &app) { app.Options()[UserOption::LastSelectedTabId].Set(startTab); },
            body);
    }

    // The first run makes the learner and puts the sample set on its smart-learning list,
    // which builds that page; the starts after it are the ordinary ones.
    void AfterTheFirstRun(int startTab, const std::function<void(CZelApp &, CZelDlg &)> &body)
    {
        WithMainWindow(startTab, [](CZelApp &, CZelDlg &) {});
        WithMainWindow(startTab, body);
    }

    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
};

TEST_F(CZelDlgOpeningWindowTest, OpensWithThePageOfItsTabAloneAndBuildsAnotherAtItsFirstShow)
{
    AfterTheFirstRun(MainDialogTabs::kSet, [](CZelApp &, CZelDlg &dialog) {
        for (int tab = 0; tab < MainDialogTabs::kCount; ++tab)
            EXPECT_EQ(dialog.IsPageBuilt(tab), tab == MainDialogTabs::kSet) << tab;

        QTest::keyClick(&dialog, Qt::Key_F4);
        ASSERT_TRUE(dialog.IsPageBuilt(MainDialogTabs::kQuestionLog));
        CTabpageQuestionlog *page = dialog.QuestionLogPage();
        EXPECT_TRUE(page->isVisible());
        EXPECT_FALSE(dialog.Page(MainDialogTabs::kSet)->isVisible());
        EXPECT_GE(page->Model()->rowCount(), dialog.Counts().Question()) << "the set's questions, read at its show";
        EXPECT_EQ(page->geometry(), dialog.Page(MainDialogTabs::kSet)->geometry());
    });
}

TEST_F(CZelDlgOpeningWindowTest, APageBuiltAwayFromItsTabShowsTheCountsAndLeavesTheKeyboardAlone)
{
    AfterTheFirstRun(MainDialogTabs::kSet, [](CZelApp &app, CZelDlg &dialog) {
        QWidget *recent = ControlIds::Find(&dialog, CZelDlg::kRecentListId);
        recent->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), recent);

        // The export of Ctrl+Q and the log page's questions of a run reach pages not shown.
        CTabpageSmartlearning *smart = dialog.SmartLearningPage();
        CTabpageLoginfo *log = dialog.LogPage();
        EXPECT_FALSE(smart->isVisible());
        EXPECT_FALSE(log->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), recent);
        EXPECT_EQ(log->GetQuestionCount(),
                  MainDialogCounts::OfferedQuestionCount(dialog.Counts(),
                                                         app.Options()[UserOption::DefaultQuestionCount].Value()));
        // Built with the window shown, the smart-learning page chooses at once.
        EXPECT_TRUE(smart->ChoiceWorker().IsBusy() || !smart->List().Checked().empty());
    });
}

} // namespace
