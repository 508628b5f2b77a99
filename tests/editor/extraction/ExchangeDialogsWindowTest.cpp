/*
 * Tests the question-extraction dialog, the set chooser and the option dialog by finding their
 * controls by id and clicking them. Each modal step is armed before the click that opens it: the
 * set chooser through ChooseInSelectDialog or WhenModalShown, and message boxes through
 * AnswerMessageBoxes with the buttons to press in order. Extraction tests share a small database
 * built in SetUp. They check the outcome through the returned set id, the collected message texts
 * and direct SQL on the database.
 */
#include "editor/extraction/CExtractQuestionsDlg.h"
#include "editor/extraction/CSelectSectionDlg.h"
#include "editor/options/COptionDlg.h"
#include "tests/support/ExchangeDatabase.h"
#include "tests/support/AnswerMessageBoxes.h"
#include "tests/support/WhenModalShown.h"

#include "platform/ControlIds.h"
#include "tools/CFolderTreeCtrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Picks element eid in the next set chooser (nothing when eid is -1) and presses 選択.
void ChooseInSelectDialog(int eid, QString *prompt = nullptr)
{
    WhenModalShown<CSelectSectionDlg>([eid, prompt](CSelectSectionDlg *dialog) {
        auto *tree = ControlIds::FindAs<CFolderTreeCtrl>(dialog, CSelectSectionDlg::kTreeId);
        if (prompt)
            *prompt = ControlIds::FindAs<QLabel>(dialog, CSelectSectionDlg::kPromptId)->text();
        // An eid of -1 confirms the chooser with nothing selected, which the last test shows
        // yields SelectedId -1.
        if (eid >= 0)
            tree->SelectByData(eid);
        else
            tree->clearSelection();
        // Control id 1 is the accepting button: clicking it makes exec return Accepted in the last
        // test.
        ControlIds::FindAs<QPushButton>(dialog, 1)->click();
    });
}

TEST(COptionDlg, ShowsAndStoresTheStateOfEachRegion)
{
    ImeModeSettings settings;
    settings.answer = 1;
    settings.question = 0;
    settings.pronounce = 2;
    // The other three regions take values 1, 0 and 2, so three different radio states are shown at
    // once.
    settings.hint = 7; // any other value shows as off
    {
        COptionDlg dialog(settings);
        auto radio = [&](int id) { return ControlIds::FindAs<QRadioButton>(&dialog, id); };
        EXPECT_TRUE(radio(1072)->isChecked());
        EXPECT_TRUE(radio(1077)->isChecked());
        EXPECT_TRUE(radio(1079)->isChecked());
        EXPECT_TRUE(radio(1082)->isChecked());
        radio(1074)->click();
        radio(1087)->click();
        // Reject must leave settings untouched. The same two clicks are repeated afterwards, so
        // the accepted state does not depend on what reject did to the radios.
        dialog.reject();
        EXPECT_EQ(settings.answer, 1); // cancel changes nothing
        radio(1074)->click();
        radio(1087)->click();
        dialog.accept();
    }
    // Radio 1074 stored answer 0 and radio 1087 stored hint 2. quickFinder was never set in this
    // test, yet it is 1 after accept.
    EXPECT_EQ(settings.answer, 0);
    EXPECT_EQ(settings.question, 0);
    EXPECT_EQ(settings.hint, 2);
    EXPECT_EQ(settings.quickFinder, 1);
}

// src (10) holds apple, orange, pineapple; ref (11) apple, lemon, pineapple; folder 5 holds
// set a/b (12).
class ExtractionWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        db.AddElement(10, 1, QStringLiteral("src"), 0);
        db.AddElement(11, 1, QStringLiteral("ref"), 0);
        db.AddElement(5, 0, QStringLiteral("folder"), 0);
        db.AddElement(12, 1, QStringLiteral("a/b"), 5);
        // Question ids run in order: src gets 100 apple, 101 orange, 102 pineapple; ref gets 103
        // apple, 104 lemon, 105 pineapple.
        int qid = 100;
        for (const char *answer : {"apple", "orange", "pineapple"})
            db.AddQuestion(10, qid++, QStringLiteral("q"), QString::fromLatin1(answer));
        for (const char *answer : {"apple", "lemon", "pineapple"})
            db.AddQuestion(11, qid++, QStringLiteral("r"), QString::fromLatin1(answer));
    }

    // Runs the extraction with the reference chosen through the set chooser.
    int Extract(int source, int reference, int modeId, QStringList &messages, QString *outputName = nullptr,
                std::vector<QMessageBox::StandardButton> answers = {QMessageBox::Yes, QMessageBox::Ok})
    {
        // The mode is clicked and the chooser armed before the reference button, and the message
        // answers are armed before OK. The default answers are Yes to the confirmation and Ok to
        // the notice. The return is -1 unless the dialog was accepted.
        CExtractQuestionsDlg dialog(db.handle, source);
        ControlIds::FindAs<QRadioButton>(&dialog, modeId)->click();
        ChooseInSelectDialog(reference);
        ControlIds::FindAs<QPushButton>(&dialog, CExtractQuestionsDlg::kChooseReferenceId)->click();
        if (outputName)
            *outputName = ControlIds::FindAs<QLineEdit>(&dialog, CExtractQuestionsDlg::kOutputNameId)->text();
        AnswerMessageBoxes(&messages, answers);
        ControlIds::FindAs<QPushButton>(&dialog, 1)->click();
        return dialog.result() == QDialog::Accepted ? dialog.CreatedSid() : -1;
    }

    ExchangeDatabase db;
};

TEST_F(ExtractionWindowTest, MatchModeMakesASetOfTheSourcesOwnQuestions)
{
    QStringList messages;
    QString name;
    const int sid = Extract(10, 11, CExtractQuestionsDlg::kMatchModeId, messages, &name);
    // The default output name joins the source and reference names.
    EXPECT_EQ(name, QStringLiteral("src ＆ ref"));
    ASSERT_GT(sid, 0);
    EXPECT_EQ(messages, QStringList({QStringLiteral("2 個の問題が見つかりました．問題集を作成してもよろしいですか？"),
                                     QStringLiteral("問題集「src ＆ ref」を作成しました")}));
    EXPECT_EQ(db.Int(QStringLiteral("SELECT type FROM element_info WHERE eid=?"), {sid}), 2);
    EXPECT_EQ(db.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {sid}), 0);
    // Answers present in both sets are apple and pineapple, so the new set lists src's own ids 100
    // and 102, not ref's 103 and 105.
    EXPECT_EQ(db.Text(QStringLiteral("SELECT group_concat(qid) FROM section WHERE sid=?"), {sid}),
              QStringLiteral("100,102"));
    // The question count stays at the six from SetUp, so the new set refers to existing questions.
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM question")), 6); // nothing copied
}

TEST_F(ExtractionWindowTest, DifferenceModeKeepsWhatTheReferenceLacks)
{
    QStringList messages;
    const int sid = Extract(10, 11, CExtractQuestionsDlg::kDifferenceModeId, messages);
    ASSERT_GT(sid, 0);
    // Only orange (101) has no equal answer in ref.
    EXPECT_EQ(db.Text(QStringLiteral("SELECT group_concat(qid) FROM section WHERE sid=?"), {sid}), QStringLiteral("101"));

    // A set against itself has no difference: nothing is made and the dialog stays.
    messages.clear();
    const QString before = db.Dump();
    // Only one Ok is armed, because with no match no confirmation is asked.
    EXPECT_EQ(Extract(10, 10, CExtractQuestionsDlg::kDifferenceModeId, messages, nullptr, {QMessageBox::Ok}), -1);
    EXPECT_EQ(messages.value(0), QStringLiteral("一致する問題が見つかりませんでした"));
    EXPECT_EQ(db.Dump(), before);
}

TEST_F(ExtractionWindowTest, AFolderIsRefusedAndNamesLoseTheirSlash)
{
    CExtractQuestionsDlg dialog(db.handle, -1);
    QStringList messages;
    QString prompt;
    // A folder first: told to choose a set, and the chooser opens again.
    WhenModalShown<CSelectSectionDlg>([&](CSelectSectionDlg *chooser) {
        ControlIds::FindAs<CFolderTreeCtrl>(chooser, CSelectSectionDlg::kTreeId)->SelectByData(5);
        AnswerMessageBoxes(&messages, {QMessageBox::Ok});
        ChooseInSelectDialog(12, &prompt);
        ControlIds::FindAs<QPushButton>(chooser, 1)->click();
    });
    ControlIds::FindAs<QPushButton>(&dialog, CExtractQuestionsDlg::kChooseSourceId)->click();
    EXPECT_EQ(messages, QStringList(QStringLiteral("問題集を選んでください")));
    EXPECT_EQ(prompt, QStringLiteral("抽出元となる問題集を選んでください"));
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&dialog, CExtractQuestionsDlg::kSourceNameId)->text(), QStringLiteral("a/b"));
    ChooseInSelectDialog(11);
    ControlIds::FindAs<QPushButton>(&dialog, CExtractQuestionsDlg::kChooseReferenceId)->click();
    // The slash in "a/b" becomes an underscore in the generated name.
    EXPECT_EQ(ControlIds::FindAs<QLineEdit>(&dialog, CExtractQuestionsDlg::kOutputNameId)->text(),
              QStringLiteral("a_b ＆ ref"));

    // A typed name gets the same checks as every other name.
    ControlIds::FindAs<QLineEdit>(&dialog, CExtractQuestionsDlg::kOutputNameId)->clear();
    messages.clear();
    AnswerMessageBoxes(&messages, {QMessageBox::Ok});
    ControlIds::FindAs<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(messages, QStringList(QStringLiteral("問題集名が空白です。入力してください。")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ExtractionWindowTest, TheSetChooserGivesMinusOneWithoutASelection)
{
    CSelectSectionDlg chooser(db.handle);
    // An id absent from the tree leaves nothing selected, so accepting gives -1.
    chooser.SetSelectedId(999); // no longer exists
    WhenModalShown<CSelectSectionDlg>([](CSelectSectionDlg *dialog) {
        auto *tree = ControlIds::FindAs<CFolderTreeCtrl>(dialog, CSelectSectionDlg::kTreeId);
        EXPECT_EQ(tree->GetSelectedData(), -1);
        ControlIds::FindAs<QPushButton>(dialog, 1)->click();
    });
    EXPECT_EQ(chooser.exec(), QDialog::Accepted);
    EXPECT_EQ(chooser.SelectedId(), -1);

    chooser.SetSelectedId(11);
    WhenModalShown<CSelectSectionDlg>([](CSelectSectionDlg *dialog) { dialog->reject(); });
    // A rejected chooser keeps the id it was given.
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    EXPECT_EQ(chooser.SelectedId(), 11);
}

} // namespace
