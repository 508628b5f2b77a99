/*
 * Tests the learner-name dialog: it lists the given names with the first one selected, takes a
 * typed name, and refuses an empty one with a warning. WhenMessageShown answers the message box
 * the dialog opens while a click or key press is still blocked in the box's modal loop.
 */
#include "app/learners/CSelectUserDlg.h"
#include "platform/ControlIds.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Runs action on the message box the dialog opens, as soon as it is shown.
void WhenMessageShown(std::function<void(QMessageBox *)> action)
{
    // The callable holds a shared pointer to itself, so each timer's copy can reschedule the same
    // poll until a box appears.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            action(box);
        else
            QTimer::singleShot(10, *poll);
    };
    // A zero delay still waits for the event loop, which here runs inside the message box the
    // following click opens.
    QTimer::singleShot(0, *poll);
}

TEST(CSelectUserDlg, ListsTheLearnersWithTheFirstSelected)
{
    CSelectUserDlg dialog({QStringLiteral("山田"), QStringLiteral("Smith")});
    dialog.show();
    auto *names = ControlIds::FindAs<QComboBox>(&dialog, CSelectUserDlg::kNameComboId);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("利用者の設定"));
    EXPECT_EQ(names->count(), 2);
    EXPECT_EQ(names->currentText(), QStringLiteral("山田"));
    EXPECT_TRUE(names->isEditable());

    ControlIds::FindAs<QPushButton>(&dialog, CSelectUserDlg::kOkId)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.UserName(), QStringLiteral("山田"));
}

TEST(CSelectUserDlg, TypedNameIsTheAnswer)
{
    CSelectUserDlg dialog({QStringLiteral("山田")});
    dialog.show();
    auto *names = ControlIds::FindAs<QComboBox>(&dialog, CSelectUserDlg::kNameComboId);
    names->lineEdit()->clear();
    // Typed text and Return accept the dialog; the typed name is returned without being added to
    // the list, which still holds 1 entry.
    QTest::keyClicks(names->lineEdit(), QStringLiteral("Tanaka"));
    QTest::keyClick(names->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.UserName(), QStringLiteral("Tanaka"));
    EXPECT_EQ(names->count(), 1);
}

TEST(CSelectUserDlg, EmptyNameIsRefusedAndTheDialogStays)
{
    // With no names the combo's text is empty, so OK must warn and leave the dialog open with no
    // user name.
    CSelectUserDlg dialog({});
    dialog.show();
    QString caption;
    QString text;
    WhenMessageShown([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    ControlIds::FindAs<QPushButton>(&dialog, CSelectUserDlg::kOkId)->click();
    EXPECT_EQ(caption, QStringLiteral("利用者名の書式エラー"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("利用者名が記入されていません\n\n解決策：")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.UserName(), QString());

    ControlIds::FindAs<QPushButton>(&dialog, CSelectUserDlg::kCancelId)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
