/*
 * Drives the editor's windows end to end. Each test starts the app against a fresh configuration
 * folder and database, then opens set S from the folder tree or by path. It works the grid and the
 * controls as a user would, checking grid cells, window titles and the questions stored in the
 * database. Controls are found by their numeric ids through ControlIds. TearDown clears each open
 * document's modified flag before the app is destroyed.
 */
#include "db/OpenConnection.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/Schema.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"
#include "platform/IniFile.h"
#include "tests/support/EditorHome.h"
#include "tests/support/WhenModalShown.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A database with folder "F" (4) holding set "S" (5) of two questions, named in the
// registry file of a fresh configuration folder, as the study program leaves them.
class EditorWindowTest : public ::testing::Test
{
protected:
    // The question 1000000 is stored with '%no dog' as its question and 'd1' in a later column.
    // The tests read these back as the question text and as its pronunciation.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        dbPath = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(
            dbPath,
            {"INSERT INTO element_info VALUES(4,0,'F','','','',0,0,'','')", "INSERT INTO folder VALUES(4,0)",
             "INSERT INTO element_info VALUES(5,1,'S','','','',0,0,'','')", "INSERT INTO folder VALUES(5,4)",
             "INSERT INTO question VALUES(1000000,'%no dog','dog','','','','d1',0,0,0,'','','','','')",
             "INSERT INTO question VALUES(1000001,'cat q','cat','','','','',0,0,0,'','','','','')",
             "INSERT INTO section VALUES(5,1000000)", "INSERT INTO section VALUES(5,1000001)"}));
        WriteEditorRegistry(dir.path(), dbPath, QStringLiteral("last-section=F/S\n"));
    }

    void TearDown() override
    {
        // MainFrame is checked because Start may not have run or may have failed before a frame
        // existed.
        if (app && app->MainFrame())
            for (CChildFrame *child : app->MainFrame()->Children())
                child->View()->Document().SetModifiedFlag(false);
        app.reset();
    }

    void Start()
    {
        app = std::make_unique<CZelEditorApp>();
        // An ASSERT in a helper returns only from the helper, so tests follow Start with their own
        // ASSERT_NE on the opened child.
        ASSERT_TRUE(app->InitInstance({}));
    }

    // The tree is expected to start on set 5, the set named by last-section in the registry file.
    // Return opens it, and the frame that became active is returned.
    CChildFrame *OpenFromTree()
    {
        CMyFolderTreeCtrl *tree = app->MainFrame()->Workspace()->Tree();
        EXPECT_EQ(tree->GetSelectedData(), 5); // the study program's last set
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        return app->MainFrame()->ActiveChild();
    }

    template <class T>
    T *Control(CChildFrame *child, int id)
    {
        return ControlIds::FindAs<T>(child->View(), id);
    }

    // Reads a cell's display text from the grid's model.
    QString Cell(CChildFrame *child, int row, int column)
    {
        QAbstractItemModel *model = child->View()->Grid()->model();
        return model->data(model->index(row, column)).toString();
    }

    QTemporaryDir dir;
    QString dbPath;
    std::unique_ptr<CZelEditorApp> app;
};

TEST_F(EditorWindowTest, OpensASetFromTheTreeAndEditsItThroughThePane)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    // The title shows the set name and its stored count, 2. The grid has a third row, "NEW 1", for
    // typing a new question.
    EXPECT_EQ(child->windowTitle(), QStringLiteral("S [2]"));
    EXPECT_EQ(child->View()->Grid()->model()->rowCount(), 3);
    EXPECT_EQ(Cell(child, 2, 0), QStringLiteral("NEW 1"));

    auto *question = Control<QPlainTextEdit>(child, 1066);
    EXPECT_EQ(question->toPlainText(), QStringLiteral("【名詞】 dog"));
    auto *answer = Control<QLineEdit>(child, 1064);
    answer->setFocus();
    // Up in the answer field moves to the second answer, as the [2] label shows. Typing there adds
    // "hound" beside "dog" and marks row 0 with a trailing *.
    QTest::keyClick(answer, Qt::Key_Up); // the second answer
    EXPECT_EQ(Control<QLabel>(child, 1060)->text(), QStringLiteral("[2]"));
    QTest::keyClicks(answer, QStringLiteral("hound"));
    EXPECT_EQ(Cell(child, 0, 0), QStringLiteral("1000000*"));
    EXPECT_EQ(Cell(child, 0, 1), QStringLiteral("dog/hound"));
    EXPECT_TRUE(child->windowTitle().endsWith(u'*'));

    // The main frame is made active, and the test waits for that before Ctrl+S is sent to the
    // grid.
    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    QTest::keyClick(child->View()->Grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(child->View()->Document().IsModified());
    // A separate statement on the app's connection reads the question back, checking what the save
    // wrote.
    const auto h = sqliteplus::NewStatement(app->Connection());
    EXPECT_EQ(zdb3::LoadQuestion(h, 1000000).GetAnswerList(), (std::vector<QString>{QStringLiteral("dog"), QStringLiteral("hound")}));
    EXPECT_EQ(zdb3::LoadQuestion(h, 1000000).GetQuestion(0), QStringLiteral("%no dog")); // the tag stays a tag
    // The empty row at the end is stored with the save, as every new row is; closing the
    // set trims it again.
    EXPECT_EQ(child->windowTitle(), QStringLiteral("S [3]"));
}

TEST_F(EditorWindowTest, InsertDeleteSortAndReopen)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    CZelEditorView *view = child->View();
    // With row 0 selected, the new empty row goes in front and pushes dog to row 1 and cat to row
    // 2. It is named NEW 2, the trailing row being NEW 1.
    view->SelectRow(0);
    view->InsertRowCommand(); // an empty row in front
    EXPECT_EQ(Cell(child, 0, 0), QStringLiteral("NEW 2*"));
    auto *answer = Control<QLineEdit>(child, 1064);
    QTest::keyClicks(answer, QStringLiteral("ant"));
    view->SelectRow(2);
    // WhenModalShown answers the next message box with Yes, so the delete goes ahead without
    // anyone at the screen.
    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    view->DeleteRowsCommand(); // "cat" leaves the set
    EXPECT_EQ(view->Grid()->model()->rowCount(), 3);

    // The sort asks first too. After it the document reads as unmodified, and reopening below
    // shows "ant" was stored.
    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    view->SortCommand(1); // by answer; the empty last row stays last
    EXPECT_FALSE(view->Document().IsModified());
    EXPECT_EQ(Cell(child, 0, 1), QStringLiteral("ant"));
    EXPECT_EQ(Cell(child, 1, 1), QStringLiteral("dog"));
    EXPECT_EQ(Cell(child, 2, 1), QString());
    EXPECT_EQ(view->Grid()->model()->rowCount(), 3);

    // Closing removes the only child, so reopening by path has to load the set again from the
    // database.
    child->close();
    EXPECT_TRUE(app->MainFrame()->Children().isEmpty());
    child = app->OpenDocumentFile(QStringLiteral("F/S"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->View()->Grid()->model()->rowCount(), 3); // two stored, one to type in
    EXPECT_EQ(Cell(child, 0, 1), QStringLiteral("ant"));
}

TEST_F(EditorWindowTest, RegionsAreLockedWithoutASelectedRow)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    // SelectRow(-1) leaves no row selected. The answer and question controls turn disabled, and
    // selecting a row enables them again.
    child->View()->SelectRow(-1);
    EXPECT_FALSE(Control<QLineEdit>(child, 1064)->isEnabled());
    EXPECT_FALSE(Control<QPlainTextEdit>(child, 1066)->isEnabled());
    child->View()->SelectRow(1);
    EXPECT_TRUE(Control<QLineEdit>(child, 1064)->isEnabled());
}

TEST_F(EditorWindowTest, UnknownPathsAndFoldersOpenNothing)
{
    Start();
    // F/none names no set, 4 is folder F, and 0 names no element, so all three open nothing. Set 5
    // opened by id and then by path gives the same frame.
    EXPECT_EQ(app->OpenDocumentFile(QStringLiteral("F/none")), nullptr);
    EXPECT_EQ(app->OpenDocumentFile(QStringLiteral("4")), nullptr);
    EXPECT_EQ(app->OpenDocumentFile(QStringLiteral("0")), nullptr);
    CChildFrame *first = app->OpenDocumentFile(QStringLiteral("5"));
    EXPECT_EQ(app->OpenDocumentFile(QStringLiteral("F/S")), first); // activated, not opened twice
    EXPECT_EQ(app->MainFrame()->Children().size(), 1);
}

TEST_F(EditorWindowTest, ASecondEditorEndsAtOnce)
{
    Start();
    // ZEL_BIN_DIR must name the folder holding the built editor. The second instance must exit
    // with code 0 within 20 seconds while the first is still running.
    const QString program = qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/ZelEditor7");
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
}

} // namespace

namespace {

// Row 0 gets a two-line hint containing a comma and a tab before it is copied. Pasting on row 1
// inserts the copy there and pushes cat down. The copy keeps the pronunciation d1, both hint lines
// and the answer.
TEST_F(EditorWindowTest, CopiedRowsPasteBackWithTheirPronunciationsAndLineBreaks)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    CZelEditorView *view = child->View();
    view->SelectRow(0);
    auto *hint = Control<QPlainTextEdit>(child, 1067);
    hint->setPlainText(QStringLiteral("line, one\nline\ttwo"));
    view->CopyRowsCommand();
    view->SelectRow(1);
    view->PasteRowsCommand();
    ASSERT_EQ(view->Grid()->model()->rowCount(), 4);
    // qid_table[1] is the qid of the row pasted at place 1.
    const int pasted = view->Document().qid_table[1];
    const QuestionHandle q = view->Document().QuestionOf(pasted);
    EXPECT_EQ(q->GetPronounceList(), std::vector<QString>{QStringLiteral("d1")});
    EXPECT_EQ(q->GetHintList(), (std::vector<QString>{QStringLiteral("line, one"), QStringLiteral("line\ttwo")}));
    EXPECT_EQ(q->GetAnswerList(), std::vector<QString>{QStringLiteral("dog")});
    EXPECT_EQ(Cell(child, 2, 1), QStringLiteral("cat")); // the old row moved down

    // A clipboard holding only CRLF pairs pastes nothing, so the grid stays at four rows.
    QGuiApplication::clipboard()->setText(QStringLiteral("\r\n\r\n"));
    view->PasteRowsCommand();
    EXPECT_EQ(view->Grid()->model()->rowCount(), 4); // empty lines make no rows
}

} // namespace
