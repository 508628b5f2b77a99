/*
 * Exercises the learner dialogs on screen: adding a name, renaming, editing a learner's properties
 * and managing the learner list. The LearnerWindows fixture stores two learners, each with an
 * option file, and makes 山田 the current user. Message boxes and nested dialogs are answered by
 * WhenModalShown handlers, which must be registered before the click that opens them.
 */
#include "app/learners/CAddUserDlg.h"
#include "app/learners/CInputNewUserNameDlg.h"
#include "app/learners/CUserManageDlg.h"
#include "app/learners/CUserPropertyDlg.h"
#include "db/zdb3/Learners.h"
#include "platform/ControlIds.h"
#include "tests/support/LearnerFixture.h"
#include "tests/support/WhenModalShown.h"
#include "tests/support/ScriptedChooser.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// The ASSERT returns from this helper only, so a test that uses it carries on after a missing
// button.
void Click(QWidget *dialog, int id)
{
    auto *button = ControlIds::FindAs<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

QStringList ComboItems(QWidget *dialog, int id)
{
    // A missing combo yields an empty list rather than a crash.
    auto *combo = ControlIds::FindAs<QComboBox>(dialog, id);
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Answers the next message box with that button and keeps its text.
void AnswerMessage(QString &text, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    WhenModalShown<QMessageBox>([&text, button](QMessageBox *box) {
        text = box->text();
        // The requested button must be one the box actually shows, because the returned pointer is
        // used without a check.
        box->button(button)->click();
    });
}

TEST(CAddUserDlg, EmptyNameIsRefusedAndATypedOneAccepted)
{
    CAddUserDlg dialog;
    dialog.show();
    QString message;
    AnswerMessage(message);
    Click(&dialog, CAddUserDlg::kOkId);
    EXPECT_EQ(message, QStringLiteral("新しい利用者名を入力してください。"));
    EXPECT_TRUE(dialog.isVisible());

    // Setting the text without key presses is enough for OK to accept.
    ControlIds::FindAs<QLineEdit>(&dialog, CAddUserDlg::kNameId)->setText(QStringLiteral("花子"));
    Click(&dialog, CAddUserDlg::kOkId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.UserName(), QStringLiteral("花子"));
}

TEST(CInputNewUserNameDlg, BothEditsStartWithTheOldName)
{
    CInputNewUserNameDlg dialog(QStringLiteral("山田"));
    dialog.show();
    auto *oldName = ControlIds::FindAs<QLineEdit>(&dialog, CInputNewUserNameDlg::kOldNameId);
    auto *newName = ControlIds::FindAs<QLineEdit>(&dialog, CInputNewUserNameDlg::kNewNameId);
    ASSERT_TRUE(oldName && newName);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("名称の変更"));
    EXPECT_EQ(oldName->text(), QStringLiteral("山田"));
    EXPECT_TRUE(oldName->isReadOnly());
    // The new-name edit starts with the old name, so the test clears it first to get the
    // empty-name refusal.
    EXPECT_EQ(newName->text(), QStringLiteral("山田"));

    newName->clear();
    QString message;
    AnswerMessage(message);
    Click(&dialog, CInputNewUserNameDlg::kOkId);
    EXPECT_EQ(message, QStringLiteral("新しい利用者名を入力してください。"));

    newName->setText(QStringLiteral("山田 花子"));
    Click(&dialog, CInputNewUserNameDlg::kOkId);
    EXPECT_EQ(dialog.NewName(), QStringLiteral("山田 花子"));
}

class LearnerWindows : public LearnerFixture
{
protected:
    LearnerWindows()
    {
        // The third argument is stored as the learner's mode: 0 for the first, 6 for the second.
        first = AddLearner(QStringLiteral("山田"), QStringLiteral("user01.ini"), 0);
        second = AddLearner(QStringLiteral("Smith"), QStringLiteral("user02.ini"), 6);
        WriteOptionFile(QStringLiteral("user01.ini"), 10);
        WriteOptionFile(QStringLiteral("user02.ini"), 25);
        // Makes 山田 the current learner.
        system[SystemSetting::UserName].Set(QStringLiteral("山田"));
    }

    int first = -1;
    int second = -1;
    ScriptedChooser chooser;
};

TEST_F(LearnerWindows, PropertyDialogShowsAndStoresTheModeAndFile)
{
    // Edits Smith while the learner passed as the current one is first.
    CUserPropertyDlg dialog(handle, system, options, QStringLiteral("Smith"), first, chooser);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("利用者のプロパティ"));
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&dialog, CUserPropertyDlg::kNameId)->text(), QStringLiteral("Smith"));
    EXPECT_EQ(ComboItems(&dialog, CUserPropertyDlg::kModeComboId),
              QStringList({"<< 切り替えない >>", "カードモード", "４択モード", "４択モードR", "タイピングモード",
                           "タイピングモードR", "SpeedReply", "ディクテーション"}));
    auto *modes = ControlIds::FindAs<QComboBox>(&dialog, CUserPropertyDlg::kModeComboId);
    auto *files = ControlIds::FindAs<QComboBox>(&dialog, CUserPropertyDlg::kOptionFileComboId);
    // The combo shows mode 6 at index 7, so an index is the stored mode plus one; index 0 stores
    // -1, as checked below.
    EXPECT_EQ(modes->currentText(), QStringLiteral("ディクテーション"));
    EXPECT_EQ(ComboItems(&dialog, CUserPropertyDlg::kOptionFileComboId), QStringList({"user01.ini", "user02.ini"}));
    EXPECT_EQ(files->currentText(), QStringLiteral("user02.ini"));

    // Index 0 of each combo: no mode switch and user01.ini, stored on Smith's profile.
    modes->setCurrentIndex(0);
    files->setCurrentIndex(0);
    Click(&dialog, CUserPropertyDlg::kOkId);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Profile(second).mid, -1);
    EXPECT_EQ(Profile(second).option_filename, QStringLiteral("user01.ini"));
}

TEST_F(LearnerWindows, ManageDialogAddsThroughItsDialogAndRefusesDeletingTheCurrentLearner)
{
    CUserManageDlg dialog(handle, system, options, first, chooser);
    dialog.show();
    auto *list = ControlIds::FindAs<QListWidget>(&dialog, CUserManageDlg::kListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("山田"));

    // The nested add dialog is answered before the Add click returns; its new name is appended as
    // the third list entry and gets an id above Smith's.
    WhenModalShown<CAddUserDlg>([](CAddUserDlg *add) {
        QTest::keyClicks(ControlIds::FindAs<QLineEdit>(add, CAddUserDlg::kNameId), QStringLiteral("O'Brien"));
        add->accept();
    });
    Click(&dialog, CUserManageDlg::kAddId);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("O'Brien"));
    EXPECT_GT(zdb3::GetUserIdByName(handle, QStringLiteral("O'Brien")), second);

    QString message;
    AnswerMessage(message);
    // The selection is still 山田, the current learner, so Delete is refused and the list keeps 3
    // names.
    Click(&dialog, CUserManageDlg::kDeleteId);
    EXPECT_EQ(message, LearnerManager::kCurrentLearnerMessage);
    EXPECT_EQ(list->count(), 3);
}

TEST_F(LearnerWindows, ManageDialogOkWithAnotherLearnerAsksAndSetsTheUserName)
{
    CUserManageDlg dialog(handle, system, options, first, chooser);
    dialog.show();
    // Row 1 is Smith; OK asks before switching, and Yes stores the new user name.
    ControlIds::FindAs<QListWidget>(&dialog, CUserManageDlg::kListId)->setCurrentRow(1);
    QString question;
    AnswerMessage(question, QMessageBox::Yes);
    Click(&dialog, CUserManageDlg::kOkId);
    EXPECT_EQ(question, QStringLiteral("利用者をSmithに変更しますか？"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(system[SystemSetting::UserName].Value(), QStringLiteral("Smith"));
}

} // namespace
