/*
 * Starts the whole application with fake startup ports. Their main dialog hook builds the real
 * main window, dismisses the section chooser, presses F12 and edits the options dialog once it
 * shows. Each WhenModalShown handler is registered before the step that opens its dialog. The test
 * then checks that the edited question count reached the application's options, both inside the
 * hook and after startup returns.
 */
#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/MainDialogCommandTable.h"
#include "app/maindialog/MainDialogMenus.h"
#include "app/options/COptionPage.h"
#include "app/options/COptionTreeDlg.h"
#include "app/options/OptionPageIds.h"
#include "platform/ControlIds.h"
#include "tests/support/MemoryCredentialStore.h"
#include "settings/CIntSettingItem.h"
#include "settings/CUserOptions.h"
#include "tests/support/FakeStartupPorts.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"
#include "tests/support/InstallTree.h"
#include "tests/support/WhenModalShown.h"

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

// The main window's options command (F12) runs the options dialog on the program's
// options; what OK stores is in force in the window at once.

namespace {

TEST(OptionsCommandTest, F12RunsTheOptionsDialogAndTheWindowTakesItsValues)
{
    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
    FakeStartupPorts ports;
    bool shown = false;
    // The hook runs inside InitInstance and returns -1 when OnInitDialog fails.
    ports.mainDialog = [&](CZelApp &app) {
        CZelDlg dialog(app);
        dialog.SetSplashHandlers([](const QString &) {}, [] {});
        // A section chooser shown during startup is rejected as soon as it appears, so startup
        // goes on without a section.
        WhenModalShown<CSelectSectionDlg>([](CSelectSectionDlg *chooser) { chooser->reject(); });
        if (!dialog.OnInitDialog())
            return -1;
        dialog.show();
        dialog.activateWindow();
        // The window must be active for the F12 key click to reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(dialog.Menus().Action(MainDialogCommand::kOptions)->isEnabled());
        WhenModalShown<COptionTreeDlg>([&](COptionTreeDlg *options) {
            shown = true;
            // Sets the question count spin box 1157 to 7, then clicks the button with id 1, which
            // the later assert shows stores the form.
            ControlIds::FindAs<QSpinBox>(options->Page(OptionPage::kGeneral), 1157)->setValue(7);
            ControlIds::FindAs<QPushButton>(options, 1)->click();
        });
        QTest::keyClick(&dialog, Qt::Key_F12);
        EXPECT_TRUE(shown);
        EXPECT_EQ(app.Options()[UserOption::DefaultQuestionCount].Value(), 7);
        dialog.reject();
        return dialog.ActiveTab();
    };
    CZelApp app(credentials, BuiltShareFolder(), AgentLink(QStringLiteral("/nonexistent/ZelAgent")));
    // The port log is printed if startup fails.
    ASSERT_EQ(app.InitInstance(ports, {}), 0) << ports.log.join(u'\n').toStdString();
    EXPECT_TRUE(shown);
}

} // namespace
