/*
 * Tests the progress dialog. Create shows it with a caption, a message box, a bar and a cancel
 * button. SetProgress maps done over total to a bar position out of a thousand. Cancelling by the
 * button, by Escape or by closing only marks the dialog cancelled and leaves it shown; after that,
 * every update call returns false. CloseAfter closes the dialog at once or after a timer.
 */
#include "platform/CProgressDlg.h"

#include "platform/ControlIds.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

int Position(const CProgressDlg &dlg)
{
    return ControlIds::FindAs<QProgressBar>(&dlg, CProgressDlg::kProgressBarId)->value();
}

TEST(CProgressDlg, ShowsItsCaptionMessageAndShareOfAThousand)
{
    CProgressDlg dlg;
    dlg.Create();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("進捗状況"));
    EXPECT_EQ(ControlIds::FindAs<QPushButton>(&dlg, CProgressDlg::kCancelId)->text(), QStringLiteral("中止(&C)"));

    EXPECT_TRUE(dlg.SetMessage(QStringLiteral("Preparing...")));
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&dlg, CProgressDlg::kMessageId)->text(), QStringLiteral("Preparing..."));

    // The position truncates: 2 of 3 gives 666, not 667. A total of 0 gives position 0 instead of
    // dividing by zero.
    const std::tuple<qint64, qint64, int> cases[] = {{1, 3, 333}, {3, 3, 1000}, {0, 5, 0}, {2, 3, 666}, {1, 0, 0}};
    for (const auto &[done, total, position] : cases) {
        EXPECT_TRUE(dlg.SetProgress(done, total));
        EXPECT_EQ(Position(dlg), position) << done << "/" << total;
    }
}

TEST(CProgressDlg, CancelStopsTheLoopAndLeavesTheWindowShown)
{
    CProgressDlg dlg;
    dlg.Create();
    auto *cancel = ControlIds::FindAs<QPushButton>(&dlg, CProgressDlg::kCancelId);
    // The user presses the button while the loop runs: the loop's own calls deliver it.
    QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });

    int steps = 0;
    // The queued click runs only because SetProgress processes events. Without that, the loop
    // would reach a million and cancel never.
    for (; steps < 1000000; ++steps) {
        if (!dlg.SetProgress(steps, 1000000))
            break;
    }
    EXPECT_LT(steps, 1000000);
    EXPECT_TRUE(dlg.IsCancelled());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.SetMessage(QStringLiteral("later")));
    EXPECT_FALSE(dlg.SetProgress(1, 2));
    // PumpMessages also reports the cancel by returning false.
    EXPECT_FALSE(dlg.PumpMessages());
}

TEST(CProgressDlg, EscapeAndTheCloseButtonOnlyCancel)
{
    CProgressDlg escaped;
    escaped.Create();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_TRUE(escaped.IsCancelled());
    EXPECT_TRUE(escaped.isVisible());

    CProgressDlg closed;
    closed.Create();
    // Closing counts as a cancel but does not hide the window.
    closed.close();
    EXPECT_TRUE(closed.IsCancelled());
    EXPECT_TRUE(closed.isVisible());
}

TEST(CProgressDlg, CloseAfterClosesAtOnceOrWhenItsTimeHasCome)
{
    CProgressDlg now;
    now.Create();
    EXPECT_TRUE(now.CloseAfter(0));
    EXPECT_FALSE(now.isVisible());
    // A second close finds nothing shown and returns false.
    EXPECT_FALSE(now.CloseAfter(0));

    CProgressDlg later;
    later.Create();
    EXPECT_TRUE(later.CloseAfter(50));
    EXPECT_TRUE(later.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !later.isVisible(); }, 5000));
    // Once the timer has closed the dialog, it no longer exists.
    EXPECT_FALSE(later.Exists());

    // A close at once before the timer's time leaves nothing for the timer to do.
    CProgressDlg both;
    both.Create();
    EXPECT_TRUE(both.CloseAfter(30000));
    EXPECT_TRUE(both.CloseAfter(0));
    EXPECT_FALSE(both.isVisible());
}

} // namespace
