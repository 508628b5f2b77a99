/*
 * Drives the section chooser over the sample folder tree: a set can be chosen, a folder can be
 * refused or allowed by rule, a folder can be deleted, and the dialog opens centred on its parent.
 * The fixture fills the database and builds a dialog; each test then calls Open to give it a rule
 * and a starting element and shows it. The helpers look controls up by id at every call, so they
 * always see the dialog now held in the fixture. Message boxes are answered through WhenModalShown
 * handlers, which must be set before the click that opens the box.
 */
#include "app/choosers/CMyFolderTreeCtrl.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "platform/CExplorer1.h"
#include "platform/ControlIds.h"

#include "tests/support/FolderTreeDatabase.h"
#include "tests/support/WhenModalShown.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// The sample tree, where the set "inner" (A folder/m/inner) holds two usable questions and
// one without an answer, and has a description with markup characters and a line break.
class SectionSelection : public FolderTreeDatabase
{
protected:
    // The base SetUp must run first, because it supplies the handle and temporary directory that
    // every later step uses.
    void SetUp() override
    {
        FolderTreeDatabase::SetUp();
        AddSampleTree();
        for (int qid = 1; qid <= 3; ++qid) {
            // The last argument puts each question into element 5, the set "inner"; question 3
            // gets an empty answer, so the count shown later is 2 of 3.
            ASSERT_TRUE(modelrows::AddQuestion(
                handle, modelrows::Question(qid, QStringLiteral("q%1").arg(qid), qid == 3 ? QString() : QStringLiteral("a")),
                5));
        }
        // The stored text has a CRLF line break; Note() later expects it as a single newline.
        ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("UPDATE element_info SET description='<b>中学</b> & \"A\"\r\n2行目'"
                                                      " WHERE eid=5")));
        // Tests that need a parent or a fresh dialog replace this one, and must set the note path
        // again when they do.
        dialog = std::make_unique<CSelectSectionDlg>(handle);
        dialog->SetNotePath(dir.filePath(QStringLiteral("___note.html")));
    }

    CMyFolderTreeCtrl *Tree() const { return ControlIds::FindAs<CMyFolderTreeCtrl>(dialog.get(), CSelectSectionDlg::kTreeId); }
    QPushButton *Button(int id) const { return ControlIds::FindAs<QPushButton>(dialog.get(), id); }
    // Count and Note dereference the lookup directly, so those controls must exist; Note trims the
    // text, so leading or trailing blank lines do not affect a comparison.
    QString Count() const { return ControlIds::FindAs<QLineEdit>(dialog.get(), CSelectSectionDlg::kCountEditId)->text(); }
    QString Note() const { return ControlIds::FindAs<CExplorer1>(dialog.get(), CSelectSectionDlg::kNoteId)->toPlainText().trimmed(); }

    // The prompt, rule and element are all given before show(). Waiting for the window to be
    // exposed lets the tree's geometry and focus settle before a test reads or clicks them.
    void Open(CSelectSectionDlg::Rule rule, const QString &path, int id)
    {
        dialog->SetPrompt(QStringLiteral("学習する問題集を選択してください"));
        dialog->SetRule(rule);
        dialog->SetElement(path, id);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // The item is searched under the root item, so any eid in the sample tree can be used.
    void DoubleClick(int eid)
    {
        QTreeWidgetItem *item = Tree()->FindItemByData(eid, Tree()->topLevelItem(0));
        // Scrolling first keeps the item's rectangle inside the viewport, which is where the
        // viewport-relative clicks land.
        Tree()->scrollToItem(item);
        const QPoint centre = Tree()->visualItemRect(item).center();
        // As a learner does it: a click, then the double click.
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, centre);
    }

    // Owned here so each test can replace it; the centring test releases it before its parent goes
    // out of scope.
    std::unique_ptr<CSelectSectionDlg> dialog;
};

// Opening with both a path and the id 5 selects the set, shows its answered-question count and its
// description, and enables OK.
TEST_F(SectionSelection, ASetIsChosenAndGivesItsPathWithCountAndNoteShown)
{
    Open(CSelectSectionDlg::kSetsOnly, QStringLiteral("A folder/m/inner"), 5);
    EXPECT_EQ(ControlIds::FindAs<QLabel>(dialog.get(), CSelectSectionDlg::kPromptId)->text(),
              QStringLiteral("学習する問題集を選択してください"));
    EXPECT_EQ(Tree()->GetSelectedData(), 5);
    EXPECT_EQ(Count(), QStringLiteral("2"));
    // The description shows as typed, markup characters included, with its line break.
    EXPECT_EQ(Note(), QStringLiteral("<b>中学</b> & \"A\"\n2行目"));
    EXPECT_TRUE(Button(CSelectSectionDlg::kOkId)->isEnabled());

    QTest::mouseClick(Button(CSelectSectionDlg::kOkId), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ChosenId(), 5);
    EXPECT_EQ(dialog->ChosenPath(), QStringLiteral("A folder/m/inner"));
}

// Return and keypad Enter must both accept the selected set, exactly as a click on OK does.
TEST_F(SectionSelection, ReturnOrKeypadEnterInTheTreeTakesTheSelectedSetAsOkDoes)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Keypad Enter arrives as Key_Enter with KeypadModifier, which is a different key event from
    // the main Return key.
    for (const Case &c : {Case{Qt::Key_Return, Qt::NoModifier}, Case{Qt::Key_Enter, Qt::KeypadModifier}}) {
        // Each case needs a new dialog, since the previous case accepted and hid its own.
        dialog = std::make_unique<CSelectSectionDlg>(handle);
        dialog->SetNotePath(dir.filePath(QStringLiteral("___note.html")));
        Open(CSelectSectionDlg::kSetsOnly, QStringLiteral("A folder/m/inner"), 5);
        ASSERT_TRUE(Tree()->hasFocus()) << "the tree has the keyboard when the chooser opens";
        QTest::keyClick(Tree(), c.key, c.modifiers);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.key;
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->ChosenId(), 5);
        EXPECT_EQ(dialog->ChosenPath(), QStringLiteral("A folder/m/inner"));
    }
}

// With id -1 the path alone selects the folder "A folder"; Return on it opens the refusal box, and
// the dialog stays open after the box is answered.
TEST_F(SectionSelection, ReturnOnAFolderWhereASetIsNeededExplainsAndStays)
{
    Open(CSelectSectionDlg::kSetsOnly, QStringLiteral("A folder"), -1);
    QString shown;
    WhenModalShown<QMessageBox>([&shown](QMessageBox *box) {
        shown = box->text();
        box->accept();
    });
    QTest::keyClick(Tree(), Qt::Key_Return);
    EXPECT_EQ(shown, CSelectSectionDlg::kNotASetMessage);
    EXPECT_TRUE(dialog->isVisible());
}

// The parent geometry keeps the dialog's centred position on the screen, so the 2-pixel tolerance
// only allows for rounding.
TEST_F(SectionSelection, OpensCentredOnItsParent)
{
    QWidget parent;
    // Inside the screen, which the chooser does not leave.
    parent.setGeometry(40, 30, 700, 540);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    dialog = std::make_unique<CSelectSectionDlg>(handle, &parent);
    Open(CSelectSectionDlg::kSetsOnly, QStringLiteral("A folder/m/inner"), 5);
    const QPoint offset = dialog->frameGeometry().center() - parent.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    dialog.reset(); // before the parent that would delete it again
}

// Element 2 is a folder, so under kSetsOnly OK starts disabled and the count and note are empty.
TEST_F(SectionSelection, WhereOnlySetsMayBeChosenAFolderIsRefused)
{
    Open(CSelectSectionDlg::kSetsOnly, QString(), 2);
    EXPECT_EQ(Tree()->GetSelectedData(), 2);
    EXPECT_FALSE(Button(CSelectSectionDlg::kOkId)->isEnabled());
    EXPECT_TRUE(Count().isEmpty());
    EXPECT_TRUE(Note().isEmpty());

    QString refusal;
    WhenModalShown<QMessageBox>([&refusal](QMessageBox *box) {
        refusal = box->text();
        box->accept();
    });
    // Calling accept() directly gets past the disabled OK button, and the dialog still refuses
    // with the same message.
    dialog->accept();
    EXPECT_EQ(refusal, CSelectSectionDlg::kNotASetMessage);
    EXPECT_TRUE(dialog->isVisible());

    // A double click opens or closes a folder and chooses nothing.
    QTreeWidgetItem *folder = Tree()->FindItemByData(2, Tree()->topLevelItem(0));
    const bool wasExpanded = folder->isExpanded();
    DoubleClick(2);
    EXPECT_NE(folder->isExpanded(), wasExpanded);
    EXPECT_TRUE(dialog->isVisible());
    // ChosenId follows the current selection even though nothing was accepted.
    EXPECT_EQ(dialog->ChosenId(), 2);

    // A double click on a set chooses it.
    DoubleClick(7);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ChosenId(), 7);
    EXPECT_EQ(dialog->ChosenPath(), QStringLiteral("c set"));
}

TEST_F(SectionSelection, WhereFoldersAreAllowedAFolderIsChosen)
{
    // No element has the id: the path selects it.
    Open(CSelectSectionDlg::kSetsAndFolders, QStringLiteral("A folder/m"), -1);
    // "A folder/m" resolves to element 4.
    EXPECT_EQ(Tree()->GetSelectedData(), 4);
    ASSERT_TRUE(Button(CSelectSectionDlg::kOkId)->isEnabled());
    QTest::mouseClick(Button(CSelectSectionDlg::kOkId), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ChosenId(), 4);
    EXPECT_EQ(dialog->ChosenPath(), QStringLiteral("A folder/m"));
}

TEST_F(SectionSelection, WhereOnlyFoldersMayBeChosenASetIsNot)
{
    // Under kFoldersOnly the set 7 is selected but cannot be taken; ChosenPath stays empty because
    // nothing was accepted.
    Open(CSelectSectionDlg::kFoldersOnly, QString(), 7);
    EXPECT_FALSE(Button(CSelectSectionDlg::kOkId)->isEnabled());
    DoubleClick(7);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ChosenId(), 7);
    EXPECT_TRUE(dialog->ChosenPath().isEmpty());
}

TEST_F(SectionSelection, CancelKeepsTheElementGiven)
{
    // The element given at open, id 1 with path "b-set", is what Cancel must report, even after
    // the selection has moved to 7.
    Open(CSelectSectionDlg::kSetsAndFolders, QStringLiteral("b-set"), 1);
    Tree()->SelectByData(7);
    QTest::mouseClick(Button(CSelectSectionDlg::kCancelId), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->ChosenId(), 1);
    EXPECT_EQ(dialog->ChosenPath(), QStringLiteral("b-set"));
}

TEST_F(SectionSelection, AFolderIsDeletedWithAllItHoldsOnlyAfterYes)
{
    Open(CSelectSectionDlg::kSetsAndFolders, QString(), 0);
    // The root cannot be deleted.
    EXPECT_EQ(Tree()->GetSelectedData(), 0);
    EXPECT_FALSE(Button(CSelectSectionDlg::kDeleteId)->isEnabled());

    // Answering No must delete nothing: all 7 rows of element_info remain.
    Tree()->SelectByData(2);
    QString question;
    WhenModalShown<QMessageBox>([&question](QMessageBox *box) {
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(Button(CSelectSectionDlg::kDeleteId), Qt::LeftButton);
    EXPECT_TRUE(question.contains(QStringLiteral("A folder を削除してもよろしいですか？")));
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info"), 7);

    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    QTest::mouseClick(Button(CSelectSectionDlg::kDeleteId), Qt::LeftButton);
    // Yes removes folder 2 and everything under it: 7 rows drop to 2, so 5 rows go. The set 5
    // leaves the tree, the selection becomes -1 and OK turns off.
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info"), 2);
    EXPECT_EQ(Tree()->FindItemByData(5, Tree()->topLevelItem(0)), nullptr);
    EXPECT_EQ(Tree()->GetSelectedData(), -1);
    EXPECT_FALSE(Button(CSelectSectionDlg::kOkId)->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SectionSelection, AFailedDeletionLeavesEverythingInPlace)
{
    Open(CSelectSectionDlg::kSetsAndFolders, QString(), 2);
    // Removing the folder's own rows fails after its content is gone: all of it stays.
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON element_info WHEN old.eid = 2 "
                                                  "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    QString failure;
    WhenModalShown<QMessageBox>([&failure](QMessageBox *box) {
        box->button(QMessageBox::Yes)->click();
        // Registered from inside the confirmation handler, so it catches the failure box that
        // follows the Yes and not the confirmation itself.
        WhenModalShown<QMessageBox>([&failure](QMessageBox *next) {
            failure = next->text();
            next->accept();
        });
    });
    QTest::mouseClick(Button(CSelectSectionDlg::kDeleteId), Qt::LeftButton);
    EXPECT_EQ(failure, CSelectSectionDlg::kDeleteFailedMessage);
    // Still 7 rows and set 5 still in the tree, so the content deleted before the abort came back
    // as well.
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info"), 7);
    EXPECT_NE(Tree()->FindItemByData(5, Tree()->topLevelItem(0)), nullptr);
}

} // namespace
