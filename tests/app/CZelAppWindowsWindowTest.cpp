/*
 * Tests CZelAppWindows: the splash steps aside while a modal message or question is up, and the
 * learner-name chooser returns what was typed or reports a cancel. ShowMessage and ChooseUserName
 * block in their own modal loop. Each test therefore arms WhenModalShows first, and its timer acts
 * on the modal from inside that loop.
 */
#include "app/learners/CSelectUserDlg.h"
#include "app/startup/CSplashDlg.h"
#include "app/CZelAppWindows.h"
#include "app/startup/DatabaseOpener.h"
#include "platform/CErrorMessage.h"
#include "platform/ControlIds.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Finds the splash among the top-level widgets by its type, so the test sees the one
// CZelAppWindows created; returns null when there is none.
CSplashDlg *Splash()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *splash = qobject_cast<CSplashDlg *>(widget))
            return splash;
    }
    return nullptr;
}

// Runs work on the modal window once it is up, from inside its own event loop.
void WhenModalShows(std::function<void(QWidget *)> work)
{
    // The timer has no parent and is freed by deleteLater once it has acted. It checks every 10 ms
    // and keeps polling until a modal shows.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, work] {
        QWidget *modal = QApplication::activeModalWidget();
        // A widget can be the active modal before it is shown; waiting for visibility lets work
        // see the finished window.
        if (!modal || !modal->isVisible())
            return;
        // Stopping before work runs keeps a modal that work itself opens from being handled again.
        poll->stop();
        poll->deleteLater();
        work(modal);
    });
    poll->start();
}

TEST(CZelAppWindows, TheSplashStepsAsideWhileAMessageIsShownAndComesBack)
{
    CErrorMessage errorMessage;
    CZelAppWindows windows(errorMessage);
    windows.CreateSplash();
    ASSERT_TRUE(Splash() && Splash()->isVisible());

    // Starts true, so the check fails if the callback never ran.
    bool splashVisibleDuringMessage = true;
    QString shownText;
    WhenModalShows([&](QWidget *modal) {
        splashVisibleDuringMessage = Splash()->isVisible();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shownText = box->text();
        modal->close();
    });
    windows.ShowMessage(QStringLiteral("ZelLib.dll が見つかりません"), QString());
    EXPECT_FALSE(splashVisibleDuringMessage);
    EXPECT_EQ(shownText, QStringLiteral("ZelLib.dll が見つかりません"));
    // Once the message is closed, the splash that was visible before it is shown again.
    EXPECT_TRUE(Splash()->isVisible());

    // A splash hidden on purpose stays hidden after a question, and a closed one stays closed.
    windows.HideSplash();
    WhenModalShows([](QWidget *modal) { modal->close(); });
    // A question also hides the splash, but it must not bring back one that HideSplash hid.
    windows.DatabaseQuestions().ShowMessage(QStringLiteral("データベースのバージョンが異なります"), QString());
    EXPECT_FALSE(Splash()->isVisible());
    windows.ShowSplash();
    EXPECT_TRUE(Splash()->isVisible());
    windows.CloseSplash();
    windows.ShowSplash();
    // After CloseSplash, ShowSplash has nothing left to show.
    EXPECT_FALSE(Splash()->isVisible());
}

TEST(CZelAppWindows, TheLearnersNameIsTypedOrTheChoiceCancelled)
{
    CErrorMessage errorMessage;
    CZelAppWindows windows(errorMessage);
    WhenModalShows([](QWidget *modal) {
        auto *names = ControlIds::FindAs<QComboBox>(modal, CSelectUserDlg::kNameComboId);
        names->setEditText(QStringLiteral("太郎"));
        static_cast<QDialog *>(modal)->accept();
    });
    QString chosen;
    // Accepting returns true with the typed text, not the list's entry.
    EXPECT_TRUE(windows.ChooseUserName({ QStringLiteral("花子") }, chosen));
    EXPECT_EQ(chosen, QStringLiteral("太郎"));

    WhenModalShows([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    QString untouched = QStringLiteral("before");
    // Cancelling returns false and leaves the out parameter as it was.
    EXPECT_FALSE(windows.ChooseUserName({}, untouched));
    EXPECT_EQ(untouched, QStringLiteral("before"));
}

} // namespace
