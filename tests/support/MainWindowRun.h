#pragma once

#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "tests/support/FakeStartupPorts.h"
#include "tests/support/InstallTree.h"
#include "tests/support/MemoryCredentialStore.h"
#include "tests/support/WhenModalShown.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Starts the program on the account with no speech agent; prepare sets its options before
// the main window is made, and the body runs on the main window once it shows.
inline void RunMainWindow(MemoryCredentialStore &credentials, const std::function<void(CZelApp &)> &prepare,
                          const std::function<void(CZelApp &, CZelDlg &)> &body)
{
    FakeStartupPorts ports;
    ports.mainDialog = [&](CZelApp &app) {
        prepare(app);
        CZelDlg dialog(app);
        dialog.SetSplashHandlers([](const QString &) {}, [] {});
        // The first run offers the sample set in the set chooser; cancelling keeps it.
        WhenModalShown<CSelectSectionDlg>([](CSelectSectionDlg *chooser) { chooser->reject(); });
        if (!dialog.OnInitDialog()) {
            ADD_FAILURE() << "the main window found no set";
            return -1;
        }
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            ADD_FAILURE() << "the main window was not shown";
        body(app, dialog);
        dialog.reject();
        return dialog.ActiveTab();
    };
    CZelApp app(credentials, BuiltShareFolder(), AgentLink(QStringLiteral("/nonexistent/ZelAgent")));
    ASSERT_EQ(app.InitInstance(ports, {}), 0) << ports.log.join(u'\n').toStdString();
}
