/*
 * Drives the shortcut option dialog through its controls, each found by id with ControlIds, and
 * then through DesktopShortcutDialogs, which shows that dialog modally and copies its count and
 * mode out. WhenModalShown registers a callback that acts on the dialog once it is shown, so it
 * must be set up before the call that opens the dialog.
 */
#include "app/shortcuts/CShortcutOptionDlg.h"
#include "app/shortcuts/DesktopShortcutDialogs.h"
#include "platform/ControlIds.h"
#include "tests/support/WhenModalShown.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

TEST(CShortcutOptionDlg, SliderRangeFollowsTheSetAndTheCountFollowsTheSlider)
{
    const struct
    {
        int questions;
        int maximum;
        int position;
    } cases[] = {{250, 100, 20}, {12, 12, 12}, {0, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.questions);
        CShortcutOptionDlg dialog(QStringLiteral("英語/単語"), c.questions);
        auto *slider = ControlIds::FindAs<QSlider>(&dialog, CShortcutOptionDlg::kSliderId);
        auto *count = ControlIds::FindAs<QLineEdit>(&dialog, CShortcutOptionDlg::kCountId);
        ASSERT_TRUE(slider && count);
        EXPECT_EQ(slider->minimum(), 1);
        EXPECT_EQ(slider->maximum(), c.maximum);
        EXPECT_EQ(slider->value(), c.position);
        EXPECT_EQ(count->text(), QString::number(c.position));
        // The label names the set's own count, even 0, not the slider's maximum.
        EXPECT_EQ(ControlIds::FindAs<QLabel>(&dialog, CShortcutOptionDlg::kCountLabelId)->text(),
                  QStringLiteral("１回あたりの問題数 (1-%1)").arg(c.questions));
    }
}

TEST(CShortcutOptionDlg, CountIsReadAsTypedAndTheModeByItsPlace)
{
    CShortcutOptionDlg dialog(QStringLiteral("英語/単語"), 250);
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&dialog, CShortcutOptionDlg::kSetPathId)->text(), QStringLiteral("英語/単語"));
    auto *modes = ControlIds::FindAs<QComboBox>(&dialog, CShortcutOptionDlg::kModeComboId);
    ASSERT_EQ(modes->count(), 6);
    EXPECT_EQ(modes->currentIndex(), 0);
    EXPECT_EQ(dialog.ModeIndex(), 0);

    // Moving the slider rewrites the count field, and Count reads the field.
    ControlIds::FindAs<QSlider>(&dialog, CShortcutOptionDlg::kSliderId)->setValue(55);
    EXPECT_EQ(dialog.Count(), 55);
    auto *count = ControlIds::FindAs<QLineEdit>(&dialog, CShortcutOptionDlg::kCountId);
    // Count takes the leading integer of the text as typed: "350" stays above the slider's
    // maximum, "35abc" gives 35, text with no digits gives 0, and a leading blank before a sign is
    // accepted.
    for (const auto &[typed, read] : {std::pair{"350", 350}, {"35abc", 35}, {"abc", 0}, {" -4", -4}}) {
        count->setText(QString::fromLatin1(typed));
        EXPECT_EQ(dialog.Count(), read) << typed;
    }
}

TEST(DesktopShortcutDialogs, OptionsComeFromTheDialog)
{
    DesktopShortcutDialogs dialogs(nullptr);
    WhenModalShown<CShortcutOptionDlg>([](CShortcutOptionDlg *dialog) {
        ControlIds::FindAs<QComboBox>(dialog, CShortcutOptionDlg::kModeComboId)->setCurrentIndex(5);
        ControlIds::FindAs<QLineEdit>(dialog, CShortcutOptionDlg::kCountId)->setText(QStringLiteral("30"));
        dialog->accept();
    });
    int count = 0;
    int modeIndex = 0;
    // The out parameters are filled from the accepted dialog; when it is rejected the call returns
    // false.
    ASSERT_TRUE(dialogs.AskShortcutOptions(QStringLiteral("s"), 40, count, modeIndex));
    EXPECT_EQ(count, 30);
    EXPECT_EQ(modeIndex, 5);

    WhenModalShown<CShortcutOptionDlg>([](CShortcutOptionDlg *dialog) { dialog->reject(); });
    EXPECT_FALSE(dialogs.AskShortcutOptions(QStringLiteral("s"), 40, count, modeIndex));
}

} // namespace
