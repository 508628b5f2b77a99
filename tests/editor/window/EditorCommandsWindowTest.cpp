/*
 * Runs the whole editor application against a temporary exchange database, triggering the main
 * frame's actions and checking the outcome by querying the database directly. Dialogs and message
 * boxes are handled by callbacks registered before the command that opens them. WhenModalShown
 * acts inside a dialog once it appears. AnswerMessageBoxes answers boxes in order and appends each
 * caption and text to shown. SetUp only writes the database and the registry, so each test calls
 * Start itself; this lets a test call InitInstance with its own arguments instead.
 */
#include "editor/extraction/CExtractQuestionsDlg.h"
#include "editor/extraction/CSelectSectionDlg.h"
#include "editor/options/COptionDlg.h"
#include "editor/wizard/CSectionWizardDlg.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CCustomizeDlg.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"
#include "tests/support/ExchangeDatabase.h"
#include "tests/support/EditorHome.h"
#include "tests/support/AnswerMessageBoxes.h"
#include "tests/support/WhenModalShown.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Chooses path in the next file chooser.
void ChooseFile(const QString &path)
{
    // Only registered here; the callback runs later, when the command triggered next opens its
    // file chooser.
    WhenModalShown<QFileDialog>([path](QFileDialog *dialog) {
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept"); // the chooser keeps its accept to itself
    });
}

// Picks element eid in the next set chooser and presses 選択.
void ChooseInSelectDialog(int eid)
{
    WhenModalShown<CSelectSectionDlg>([eid](CSelectSectionDlg *dialog) {
        // The element is picked by its eid through SelectByData, and the button with id 1 then
        // confirms the choice.
        ControlIds::FindAs<CFolderTreeCtrl>(dialog, CSelectSectionDlg::kTreeId)->SelectByData(eid);
        ControlIds::FindAs<QPushButton>(dialog, 1)->click();
    });
}

// The editor on a database with folder F (4) holding set S (5: dog, cat), and the sets
// src (6: apple, orange, pineapple) and ref (7: apple, lemon, pineapple) in the root; the
// study program's last set is F/S.
class EditorCommandsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        // Points the editor's home at the temporary directory, which is why the settings file
        // checked later lies under db.FilePath.
        UseEditorHome(db.dir.path());
        // The second argument is 0 for the folder and 1 for the sets, and the last one is the
        // parent eid, with 0 as the root.
        db.AddElement(4, 0, QStringLiteral("F"), 0);
        db.AddElement(5, 1, QStringLiteral("S"), 4);
        db.AddQuestion(5, 1000000, QStringLiteral("犬"), QStringLiteral("dog"));
        db.AddQuestion(5, 1000001, QStringLiteral("猫"), QStringLiteral("cat"));
        db.AddElement(6, 1, QStringLiteral("src"), 0);
        db.AddElement(7, 1, QStringLiteral("ref"), 0);
        // qids carry on from S: src gets 1000002 to 1000004 and ref gets 1000005 to 1000007.
        int qid = 1000002;
        for (const char *answer : {"apple", "orange", "pineapple"})
            db.AddQuestion(6, qid++, QStringLiteral("q"), QString::fromLatin1(answer));
        for (const char *answer : {"apple", "lemon", "pineapple"})
            db.AddQuestion(7, qid++, QStringLiteral("r"), QString::fromLatin1(answer));
        // Names the database and the last set. The editor selects F/S at startup, as the
        // failed-import test checks with eid 5.
        WriteEditorRegistry(db.dir.path(), db.path, QStringLiteral("last-section=F/S\n"));
    }

    // Destroys the application while the database fixture still exists.
    void TearDown() override { app.reset(); }

    void Start(const QStringList &arguments = {})
    {
        app = std::make_unique<CZelEditorApp>();
        // A failing ASSERT here leaves only Start; the calling test keeps running and usually
        // fails at its next use of app.
        ASSERT_TRUE(app->InitInstance(arguments));
    }

    CMyFolderTreeCtrl *Tree() const { return app->MainFrame()->Workspace()->Tree(); }

    void Trigger(int command)
    {
        QAction *action = app->MainFrame()->Command(command);
        ASSERT_NE(action, nullptr);
        // Fails the test if the command is disabled, so no test triggers a command that the user
        // could not reach.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }

    int Parent(int eid) const { return db.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {eid}); }
    QString Name(int eid) const { return db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {eid}); }
    QString Answers(int sid) const
    {
        // Sorting by qid follows insertion order in SetUp, so S gives "dog,cat" and the result of
        // an extraction can be predicted.
        return db.Text(QStringLiteral("SELECT group_concat(answer) FROM (SELECT answer FROM question WHERE qid IN "
                                      "(SELECT qid FROM section WHERE sid=?) ORDER BY qid)"),
                       {sid});
    }

    ExchangeDatabase db;
    std::unique_ptr<CZelEditorApp> app;
    // Keeps growing across AnswerMessageBoxes calls within a test, so the second export's message
    // is shown[1].
    std::vector<ShownMessage> shown;
};

TEST_F(EditorCommandsWindowTest, ExportAndImportRoundTripThroughXmlAndCsv)
{
    Start();
    // Nothing to export without a selection or an open set.
    Tree()->clearSelection();
    // With nothing selected and no set open, the command is disabled.
    EXPECT_FALSE(app->MainFrame()->Command(165)->isEnabled());
    Tree()->SelectByData(5);

    // Without an open set the menu acts on the tree's selection: S to an exchange file, then
    // read back into the folder holding S, the new set selected.
    const QString xml = db.FilePath(QStringLiteral("S.zeldb7x"));
    ChooseFile(xml);
    AnswerMessageBoxes(&shown, {QMessageBox::Ok});
    Trigger(165);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("エクスポート"));
    EXPECT_EQ(shown[0].text, xml + QStringLiteral(" にエクスポートしました"));
    ChooseFile(xml);
    Trigger(166);
    // The import selects its new set in the tree. Its eid is above 7 because eids 4 to 7 are
    // already taken.
    const int fromXml = Tree()->GetSelectedData();
    EXPECT_GT(fromXml, 7);
    EXPECT_EQ(Parent(fromXml), 4);
    EXPECT_EQ(Answers(fromXml), QStringLiteral("dog,cat"));

    // An open set's window takes the commands whatever the tree shows: S to a CSV file, read
    // back into S's folder.
    ASSERT_NE(app->OpenDocumentFile(QStringLiteral("5")), nullptr);
    // The tree is moved to src on purpose: the export below still writes S, because the open set's
    // window takes the command.
    Tree()->SelectByData(6);
    const QString csv = db.FilePath(QStringLiteral("S.csv"));
    ChooseFile(csv);
    AnswerMessageBoxes(&shown, {QMessageBox::Ok});
    Trigger(165);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, csv + QStringLiteral(" にエクスポートしました"));
    ChooseFile(csv);
    Trigger(166);
    const int fromCsv = Tree()->GetSelectedData();
    // New eids keep growing, so the CSV import lands after the XML one.
    EXPECT_GT(fromCsv, fromXml);
    EXPECT_EQ(Parent(fromCsv), 4);
    EXPECT_EQ(Name(fromCsv), QStringLiteral("S"));
    EXPECT_EQ(Answers(fromCsv), QStringLiteral("dog,cat"));
}

TEST_F(EditorCommandsWindowTest, TheCommandLineFileIsOfferedAndImportedIntoTheRoot)
{
    // The file has a header line, a name line, an empty line and two lines of data. Only "cat"
    // ends up in the set.
    const QString path = db.WriteFile(QStringLiteral("words.CSV"), "zelcsvfile,100\r\n単語帳\r\n\r\na1,q1\r\ncat,猫\r\n");
    // Any answer but Yes ends the program before any window, with nothing read.
    AnswerMessageBoxes(&shown, {QMessageBox::No});
    app = std::make_unique<CZelEditorApp>();
    // With /RUN_BY_ZEL and a No answer, InitInstance fails and no main frame is created.
    EXPECT_FALSE(app->InitInstance({path, QStringLiteral("/RUN_BY_ZEL")}));
    EXPECT_EQ(app->MainFrame(), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("問題集のインポート"));
    EXPECT_EQ(shown[0].text, path + QStringLiteral(" をインポートしますか？"));
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM element_info WHERE name='単語帳'")), 0);
    app.reset();

    AnswerMessageBoxes(&shown, {QMessageBox::Yes});
    // Without /RUN_BY_ZEL, the file is still offered. A Yes imports it into the root, selects it
    // and shows the frame.
    Start({path});
    EXPECT_TRUE(app->MainFrame()->isVisible());
    const int sid = Tree()->GetSelectedData();
    EXPECT_EQ(Name(sid), QStringLiteral("単語帳"));
    EXPECT_EQ(Parent(sid), 0);
    EXPECT_EQ(Answers(sid), QStringLiteral("cat"));
}

TEST_F(EditorCommandsWindowTest, AFailedCommandLineImportSaysSoAndWhyAndTheEditorStarts)
{
    // A header line alone makes the import fail.
    const QString path = db.WriteFile(QStringLiteral("bad.csv"), "zelcsvfile,100\r\n");
    const int elements = db.Int(QStringLiteral("SELECT count(*) FROM element_info"));
    // Yes accepts the offer, and Ok closes the failure message that follows.
    AnswerMessageBoxes(&shown, {QMessageBox::Yes, QMessageBox::Ok});
    Start({path});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].caption, QStringLiteral("ZelEditor"));
    EXPECT_EQ(shown[1].text,
              QStringLiteral("インポートに失敗しました。\nファイルが正しいかどうかを確かめてください。\nダウンロードした"
                             "追加問題集の場合はファイルが破損している可能性があるので、もう一度ダウンロードして"
                             "試してください。\n\nCSV ファイルのインポートに失敗しました\n失敗原因：\n ヘッダーが"
                             "見つかりませんでした。\n\nファイルの形は、ヘルプ（F1）の「問題集ファイル（CSV）の書き方」を"
                             "ご覧ください。"));
    // The failed import leaves no element behind.
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM element_info")), elements);
    EXPECT_EQ(Tree()->GetSelectedData(), 5); // the study program's last set, as without a file
}

TEST_F(EditorCommandsWindowTest, TheExtractionsNewSetIsShownSelectedInTheTree)
{
    Start();
    // Each chooser callback is registered just before the button that opens that chooser, because
    // each registration serves only the next dialog shown.
    WhenModalShown<CExtractQuestionsDlg>([this](CExtractQuestionsDlg *dialog) {
        ChooseInSelectDialog(6);
        ControlIds::FindAs<QPushButton>(dialog, CExtractQuestionsDlg::kChooseSourceId)->click();
        ChooseInSelectDialog(7);
        ControlIds::FindAs<QPushButton>(dialog, CExtractQuestionsDlg::kChooseReferenceId)->click();
        AnswerMessageBoxes(&shown, {QMessageBox::Yes, QMessageBox::Ok});
        // The callback is registered before this click, so both the Yes and the Ok boxes it
        // answers appear after this button.
        ControlIds::FindAs<QPushButton>(dialog, 1)->click();
    });
    Trigger(32890);
    const int sid = Tree()->GetSelectedData();
    EXPECT_GT(sid, 7);
    ASSERT_NE(Tree()->currentItem(), nullptr);
    // The new set is named after both sources and holds only the answers they share: apple and
    // pineapple, not orange or lemon.
    EXPECT_EQ(Tree()->currentItem()->text(0), QStringLiteral("src ＆ ref"));
    EXPECT_EQ(db.Int(QStringLiteral("SELECT type FROM element_info WHERE eid=?"), {sid}), 2);
    EXPECT_EQ(Answers(sid), QStringLiteral("apple,pineapple"));
}

TEST_F(EditorCommandsWindowTest, CtrlWOpensTheWizardEvenOverAnOpenSet)
{
    Start();
    // A set's window has its own keys; the wizard's must still reach the frame.
    CChildFrame *child = app->OpenDocumentFile(QStringLiteral("5"));
    ASSERT_NE(child, nullptr);
    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    // The open set's grid has the focus, so the shortcut below first meets the set window's own
    // keys.
    child->View()->Grid()->setFocus();

    bool opened = false;
    WhenModalShown<CSectionWizardDlg>([this, &opened](CSectionWizardDlg *wizard) {
        opened = true;
        auto press = [wizard](int id) { ControlIds::FindAs<QPushButton>(wizard, id)->click(); };
        wizard->SetTextSource(QStringLiteral("elephant giraffe"));
        wizard->SetSetName(QStringLiteral("動物"));
        // Three Next presses reach page 3, where the box is unchecked. Two more Next presses and
        // Finish then complete the wizard.
        for (int page = 0; page < 3; ++page)
            press(CSectionWizardDlg::kNextId);
        ControlIds::FindAs<QCheckBox>(wizard->Page(3), 1088)->setChecked(false); // no translation
        press(CSectionWizardDlg::kNextId);
        press(CSectionWizardDlg::kNextId);
        AnswerMessageBoxes(&shown, {QMessageBox::Ok});
        press(CSectionWizardDlg::kFinishId);
    });
    // Sent to the focused grid and not to the frame, so it only passes if the frame's shortcut
    // still wins.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(opened);
    // Making the new set did not close the set that was already open.
    EXPECT_EQ(app->MainFrame()->Children().size(), 1); // the set's window stayed open
    const int sid = Tree()->GetSelectedData();
    EXPECT_EQ(Name(sid), QStringLiteral("動物"));
    EXPECT_EQ(Parent(sid), 0);
    EXPECT_EQ(Answers(sid), QStringLiteral("elephant,giraffe"));
}

TEST_F(EditorCommandsWindowTest, TheOptionsAreKeptInTheSettingsFile)
{
    Start();
    // Clicks the given radio button, then either accepts or rejects the dialog to check both
    // outcomes.
    auto chooseInOptions = [](int radio, bool ok) {
        WhenModalShown<COptionDlg>([radio, ok](COptionDlg *dialog) {
            ControlIds::FindAs<QRadioButton>(dialog, radio)->click();
            ok ? dialog->accept() : dialog->reject();
        });
    };
    chooseInOptions(1074, false); // cancel changes nothing
    Trigger(32864);
    // After the cancel the value is still the one the editor started with.
    EXPECT_EQ(app->Settings().imeAnswer, 2);

    chooseInOptions(1074, true); // the answer region: left alone
    Trigger(32864);
    EXPECT_EQ(app->Settings().imeAnswer, 0);
    QFile ini(db.FilePath(QStringLiteral("config/Orvane Labs/ZEL7.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The new value is written to the settings file, not only kept in memory.
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("ImeMode-AnswerRegion=0")));
}

// A key given to a command in カスタマイズ leaves the command that held it, and the dialog
// says so: the key then works for its new holder instead of for neither.
TEST_F(EditorCommandsWindowTest, AKeyGivenInCustomizationMovesToItsNewCommand)
{
    Start();
    QString notice;
    WhenModalShown<CCustomizeDlg>([&notice](CCustomizeDlg *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("KeyCommands"));
        // The command is found by the id stored in UserRole and not by its label.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == 57601)
                list->setCurrentRow(i);
        dialog->findChild<QKeySequenceEdit *>(QStringLiteral("Keys"))->setKeySequence(QKeySequence(QStringLiteral("Ctrl+N")));
        dialog->findChild<QPushButton *>(QStringLiteral("Assign"))->click();
        notice = dialog->Notice();
        dialog->accept();
    });
    Trigger(32770);
    EXPECT_EQ(notice, QStringLiteral("Ctrl+N は「新規作成...」から外して「開く...」に割り当てました。"));
    // The former holder loses the key. If both commands kept it, Qt would treat Ctrl+N as
    // ambiguous and trigger neither.
    EXPECT_TRUE(app->MainFrame()->Command(57600)->shortcut().isEmpty());
    EXPECT_EQ(app->MainFrame()->Command(57601)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));

    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    QSignalSpy opened(app->MainFrame()->Command(57601), &QAction::triggered);
    QTest::keyClick(app->MainFrame(), Qt::Key_N, Qt::ControlModifier);
    // Exactly one trigger shows that the key now reaches the new command, and reaches it only
    // once.
    EXPECT_EQ(opened.size(), 1);
}

} // namespace
