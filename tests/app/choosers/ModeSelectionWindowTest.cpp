/*
 * Checks that the mode chooser accepts with the mode tied to each of its buttons, and that Return
 * accepts with mode 5. It also checks that Cancel or closing the window rejects and leaves the
 * mode at its starting value of 3. Each button case builds a fresh dialog, because a click accepts
 * and hides the one shown.
 */
#include "app/choosers/CTransModeDlg.h"
#include "platform/ControlIds.h"

#include "tests/support/WhenModalShown.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ModeSelection, EachButtonChoosesItsMode)
{
    // Each pair is a control id and the mode Mode() must report after that button is clicked.
    const std::pair<int, int> buttons[] = {{1175, 5}, {1174, 3}, {1173, 1}, {1012, 0}, {1013, 2}, {1172, 4}, {1176, 6}};
    for (const auto &[id, mid] : buttons) {
        CTransModeDlg dialog;
        dialog.show();
        auto *button = ControlIds::FindAs<QPushButton>(&dialog, id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << id;
        EXPECT_EQ(dialog.Mode(), mid) << id;
    }
}

TEST(ModeSelection, EnterChoosesTheCardMode)
{
    CTransModeDlg dialog;
    EXPECT_EQ(dialog.Mode(), 3);
    // Set before exec(), which blocks until the dialog closes, so the key press has to come from
    // the handler.
    WhenModalShown<CTransModeDlg>([](CTransModeDlg *shown) { QTest::keyClick(shown, Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.Mode(), 5);
}

TEST(ModeSelection, CancelOrClosingTheWindowChoosesNothing)
{
    CTransModeDlg cancelled;
    WhenModalShown<CTransModeDlg>([](CTransModeDlg *shown) {
        // Control id 2 is the Cancel button here; the expected result is Rejected with the mode
        // still at its starting 3.
        QTest::mouseClick(ControlIds::FindAs<QPushButton>(shown, 2), Qt::LeftButton);
    });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
    EXPECT_EQ(cancelled.Mode(), 3);

    CTransModeDlg closed;
    WhenModalShown<CTransModeDlg>([](CTransModeDlg *shown) { shown->close(); });
    EXPECT_EQ(closed.exec(), QDialog::Rejected);
    EXPECT_EQ(closed.Mode(), 3);
}

} // namespace
