#include "db/OpenConnection.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/Schema.h"
#include "editor/document/CEditorSettings.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWindowListDlg.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"
#include "platform/IniFile.h"
#include "tests/support/AnswerMessageBoxes.h"
#include "tests/support/EditorHome.h"
#include "tests/support/UrlRecorder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <tuple>

namespace {

// A database with folder "F" (4) holding set "S" (5) of two questions, named in the
// registry file of a fresh configuration folder, as the study program leaves them.
class EditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        dbPath = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(dbPath, [](const sqliteplus::StatementPtr &handle) {
            zdb3::QuestionRow dog = modelrows::Question(1000000, QStringLiteral("%no dog"), QStringLiteral("dog"));
            dog.pronounce = QStringLiteral("d1");
            return modelrows::AddFolder(handle, 4, QStringLiteral("F")) == 4
                && modelrows::AddSet(handle, 5, QStringLiteral("S"), 4) == 5 && modelrows::AddQuestion(handle, dog, 5)
                && modelrows::AddQuestion(handle, modelrows::Question(1000001, QStringLiteral("cat q"), QStringLiteral("cat")), 5);
        }));
        WriteEditorRegistry(dir.path(), dbPath, QStringLiteral("last-section=F/S\n"));
    }

    void TearDown() override
    {
        if (app && app->MainFrame())
            for (CChildFrame *child : app->MainFrame()->Children())
                child->View()->Document().SetModifiedFlag(false);
        app.reset();
    }

    void Start()
    {
        app = std::make_unique<CZelEditorApp>();
        ASSERT_TRUE(app->InitInstance({}));
    }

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
    EXPECT_EQ(child->windowTitle(), QStringLiteral("S [2]"));
    EXPECT_EQ(child->View()->Grid()->model()->rowCount(), 3);
    EXPECT_EQ(Cell(child, 2, 0), QStringLiteral("NEW 1"));

    auto *question = Control<QPlainTextEdit>(child, 1066);
    EXPECT_EQ(question->toPlainText(), QStringLiteral("【名詞】 dog"));
    auto *answer = Control<QLineEdit>(child, 1064);
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_Up); // the second answer
    EXPECT_EQ(Control<QLabel>(child, 1060)->text(), QStringLiteral("[2]"));
    QTest::keyClicks(answer, QStringLiteral("hound"));
    EXPECT_EQ(Cell(child, 0, 0), QStringLiteral("1000000*"));
    EXPECT_EQ(Cell(child, 0, 1), QStringLiteral("dog/hound"));
    EXPECT_TRUE(child->windowTitle().endsWith(u'*'));

    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    QTest::keyClick(child->View()->Grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(child->View()->Document().IsModified());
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
    view->SelectRow(0);
    view->InsertRowCommand(); // an empty row in front
    EXPECT_EQ(Cell(child, 0, 0), QStringLiteral("NEW 2*"));
    auto *answer = Control<QLineEdit>(child, 1064);
    QTest::keyClicks(answer, QStringLiteral("ant"));
    view->SelectRow(2);
    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    view->DeleteRowsCommand(); // "cat" leaves the set
    EXPECT_EQ(view->Grid()->model()->rowCount(), 3);

    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    view->SortCommand(1); // by answer; the empty last row stays last
    EXPECT_FALSE(view->Document().IsModified());
    EXPECT_EQ(Cell(child, 0, 1), QStringLiteral("ant"));
    EXPECT_EQ(Cell(child, 1, 1), QStringLiteral("dog"));
    EXPECT_EQ(Cell(child, 2, 1), QString());
    EXPECT_EQ(view->Grid()->model()->rowCount(), 3);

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
    child->View()->SelectRow(-1);
    EXPECT_FALSE(Control<QLineEdit>(child, 1064)->isEnabled());
    EXPECT_FALSE(Control<QPlainTextEdit>(child, 1066)->isEnabled());
    child->View()->SelectRow(1);
    EXPECT_TRUE(Control<QLineEdit>(child, 1064)->isEnabled());
}

TEST_F(EditorWindowTest, UnknownPathsAndFoldersOpenNothing)
{
    Start();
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
    const QString program = qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/ZelEditor7");
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
}

// A database the study program holds locked is there: the editor waits the busy time-out,
// then says the file is in use, not that it is missing; a missing file is told as missing.
TEST_F(EditorWindowTest, ADatabaseThatCannotBeOpenedIsToldWhy)
{
    sqliteplus::Connection study;
    study.Open(dbPath);
    const sqliteplus::StatementPtr studyHandle = sqliteplus::NewStatement(study);
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        QString text;
    };
    const Case cases[] = {
        {"held", [&] { studyHandle->Execute(QStringLiteral("BEGIN EXCLUSIVE")); }, CZelEditorApp::kDatabaseBusyText.arg(dbPath)},
        {"missing",
         [&] {
             studyHandle->Execute(QStringLiteral("ROLLBACK"));
             study.Close();
             ASSERT_TRUE(QFile::remove(dbPath));
         },
         CZelEditorApp::kDatabaseMissingText.arg(dbPath)},
    };
    for (const Case &c : cases) {
        c.prepare();
        std::vector<ShownMessage> shown;
        AnswerMessageBoxes(&shown, {QMessageBox::Ok});
        app = std::make_unique<CZelEditorApp>();
        EXPECT_FALSE(app->InitInstance({})) << c.name;
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].caption, CZelEditorApp::kDatabaseErrorCaption) << c.name;
        EXPECT_EQ(shown[0].text, c.text) << c.name;
        app.reset();
    }
}

} // namespace

namespace {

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
    const int pasted = view->Document().qid_table[1];
    const QuestionHandle q = view->Document().QuestionOf(pasted);
    EXPECT_EQ(q->GetPronounceList(), std::vector<QString>{QStringLiteral("d1")});
    EXPECT_EQ(q->GetHintList(), (std::vector<QString>{QStringLiteral("line, one"), QStringLiteral("line\ttwo")}));
    EXPECT_EQ(q->GetAnswerList(), std::vector<QString>{QStringLiteral("dog")});
    EXPECT_EQ(Cell(child, 2, 1), QStringLiteral("cat")); // the old row moved down

    QGuiApplication::clipboard()->setText(QStringLiteral("\r\n\r\n"));
    view->PasteRowsCommand();
    EXPECT_EQ(view->Grid()->model()->rowCount(), 4); // empty lines make no rows
}

// A text whose field would be stored past the value limit is put back to what the field
// holds, and the maker is told the limit; the question stays as it was.
TEST_F(EditorWindowTest, ARegionTextPastTheValueLimitIsPutBack)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    child->View()->SelectRow(0);
    auto *hint = Control<QPlainTextEdit>(child, 1067);
    hint->setPlainText(QStringLiteral("kept"));
    QString told;
    WhenModalShown<QMessageBox>([&](QMessageBox *box) {
        told = box->text();
        box->accept();
    });
    // Lines of a thousand letters, whose stored line ends tip the field past the limit.
    const QStringList lines(qsizetype(zdb3::kMaxValueBytes / 1024), QString(1023, u'x'));
    hint->setPlainText(lines.join(u'\n') + QStringLiteral("\nx"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
    EXPECT_EQ(told, zdb3::ValueSizeLimitText());
    EXPECT_EQ(hint->toPlainText(), QStringLiteral("kept"));
    const int qid = child->View()->Document().qid_table[0];
    EXPECT_EQ(child->View()->Document().QuestionOf(qid)->GetHintList(), std::vector<QString>{QStringLiteral("kept")});
}

} // namespace

namespace {

// Ctrl+V on the grid pastes copied rows only: other text changes nothing.
TEST_F(EditorWindowTest, PastingTextThatIsNoRowChangesNothing)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    CZelEditorView *view = child->View();
    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    view->SelectRow(1);
    view->Grid()->setFocus();
    for (const QString &text : {QStringLiteral("hello"), QStringLiteral("単語\r\n"), QStringLiteral("\"a,b\"")}) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(view->Grid(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(view->Grid()->model()->rowCount(), 3) << text.toStdString();
        EXPECT_FALSE(view->Document().IsModified()) << text.toStdString();
    }
    EXPECT_EQ(view->GetSelectedRows(), std::vector<int>{1}); // the selection stays too
    view->CopyRowsCommand();
    QTest::keyClick(view->Grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->Grid()->model()->rowCount(), 4); // a copied row does paste
}

} // namespace

namespace {

// A name holding "%1" stays as it is in every title it goes into.
TEST_F(EditorWindowTest, NamesHoldingPlaceholdersStayWholeInTitles)
{
    struct Case
    {
        int selected;
        int window;
        bool modified;
        QString title;
    };
    const Case cases[] = {
        {0, 0, false, QStringLiteral("a%1b%2 [120]")},
        {5, 0, false, QStringLiteral("a%1b%2 [5/120]")},
        {1, 2, true, QStringLiteral("a%1b%2 [120]:2*")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CChildFrame::FrameTitle(QStringLiteral("a%1b%2"), 120, c.selected, c.window, c.modified), c.title);

    Start();
    ASSERT_EQ(modelrows::AddSet(sqliteplus::NewStatement(app->Connection()), 8, QStringLiteral("x%1"), 4), 8);
    CChildFrame *child = app->OpenDocumentFile(QStringLiteral("F/x%1"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Document().sid, 8);
    EXPECT_EQ(child->windowTitle(), QStringLiteral("x%1 [0]"));
}

} // namespace

namespace {

// "ウィンドウ" lists the open set windows; one is brought to the front, others closed.
TEST_F(EditorWindowTest, TheWindowListActivatesAndClosesSetWindows)
{
    Start();
    CChildFrame *first = OpenFromTree();
    ASSERT_NE(first, nullptr);
    app->OnWindowNew();
    ASSERT_EQ(app->MainFrame()->Children().size(), 2);
    CChildFrame *second = app->MainFrame()->ActiveChild();
    ASSERT_NE(second, first);

    QStringList listed;
    WhenModalShown<CWindowListDlg>([&listed](CWindowListDlg *dialog) {
        for (int row = 0; row < dialog->List()->count(); ++row)
            listed.append(dialog->List()->item(row)->text());
        dialog->List()->clearSelection();
        dialog->List()->item(0)->setSelected(true);
        QTest::keyClick(dialog->List(), Qt::Key_Return);
    });
    app->MainFrame()->Command(32823)->trigger();
    EXPECT_EQ(listed, QStringList({QStringLiteral("S [2]"), QStringLiteral("S [2]:1")}));
    EXPECT_EQ(app->MainFrame()->ActiveChild(), first);

    int left = -1;
    WhenModalShown<CWindowListDlg>([&left](CWindowListDlg *dialog) {
        dialog->List()->clearSelection();
        dialog->List()->item(1)->setSelected(true);
        dialog->CloseChosen();
        left = dialog->List()->count();
        dialog->reject();
    });
    app->MainFrame()->OnWindowList();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(app->MainFrame()->Children(), QList<CChildFrame *>({first}));
}

// The frame's caption: the active set's title and the program's name, or, while the set's
// window is maximised and its own title bar hidden, the program's name and the window's
// title in brackets, following the title as it changes.
TEST_F(EditorWindowTest, AMaximisedSetsTitleStandsInTheCaption)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    child->showNormal();
    EXPECT_EQ(app->MainFrame()->windowTitle(), QStringLiteral("F/S [2] - ZelEditor8"));
    child->showMaximized();
    EXPECT_EQ(app->MainFrame()->windowTitle(), QStringLiteral("ZelEditor8 - [S [2]]"));
    QTest::keyClicks(Control<QLineEdit>(child, 1064), QStringLiteral("x")); // the set's title changes
    EXPECT_EQ(app->MainFrame()->windowTitle(), QStringLiteral("ZelEditor8 - [S [2]*]"));
    child->showNormal();
    EXPECT_EQ(app->MainFrame()->windowTitle(), QStringLiteral("F/S [2]* - ZelEditor8"));
    child->showMaximized();
    app->OnWindowNew(); // a second window on the set opens maximised like the first
    EXPECT_EQ(app->MainFrame()->windowTitle(), QStringLiteral("ZelEditor8 - [S [2]:1*]"));
}

// Alt and a menu's letter opens that menu from any field, even where a label or button of
// the set's window or the finder carries the same letter; the focus stays where it was.
// Letters no menu holds still reach the pane's labels.
TEST_F(EditorWindowTest, MenusKeepTheirAccessKeys)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    ASSERT_TRUE(app->MainFrame()->QuickFinderBar()->isVisible()); // shown from the first start
    auto *answer = Control<QLineEdit>(child, 1064);
    auto *question = Control<QPlainTextEdit>(child, 1066);
    auto *finderText = ControlIds::FindAs<QLineEdit>(app->MainFrame()->QuickFinderBar(), 1047);
    ASSERT_NE(finderText, nullptr);
    struct Case
    {
        QWidget *from;
        Qt::Key key;
        QString menu;
    };
    const Case cases[] = {
        {answer, Qt::Key_V, QStringLiteral("表示(&V)")},
        {answer, Qt::Key_W, QStringLiteral("ウィンドウ(&W)")},
        {question, Qt::Key_T, QStringLiteral("ツール(&T)")},
        {finderText, Qt::Key_F, QStringLiteral("ファイル(&F)")},
    };
    for (const Case &c : cases) {
        c.from->setFocus();
        QTest::keyClick(c.from, c.key, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << c.menu.toStdString();
        EXPECT_EQ(menu->title(), c.menu);
        menu->close();
        EXPECT_EQ(QApplication::focusWidget(), c.from) << c.menu.toStdString();
    }
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), question);

    // Alt+A names the set's answer and the finder's auto-search: the one beside the focus
    // takes it, and nothing is typed anywhere else.
    auto *autoSearch = ControlIds::FindAs<QCheckBox>(app->MainFrame()->QuickFinderBar(), 1049);
    ASSERT_NE(autoSearch, nullptr);
    const bool searching = autoSearch->isChecked();
    QTest::keyClick(question, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), answer);
    EXPECT_EQ(autoSearch->isChecked(), searching);
    finderText->setFocus();
    QTest::keyClick(finderText, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), autoSearch);
    EXPECT_TRUE(QTest::qWaitFor([&] { return autoSearch->isChecked() != searching; }));
}

} // namespace

namespace {

// Alt+H and Alt+D show the hint and the description page from every field of a set's
// window and from its grid, with no menu opened and the focus left where it was; the Help
// menu is still reached by F10 and the arrows, or by Alt and then H.
TEST_F(EditorWindowTest, AltHAndAltDSelectThePagesFromEveryFieldAndTheGrid)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    auto *hints = Control<QWidget>(child, 1067);
    auto *descriptions = Control<QWidget>(child, 1068);
    auto pageShown = [&] { return hints->isVisible() ? 0 : descriptions->isVisible() ? 1 : -1; };
    QList<QWidget *> fields{child->View()->Grid()};
    for (int id : {1064, 1065, 1066, 1048, 1049, 1102})
        fields.append(Control<QWidget>(child, id));
    for (QWidget *field : fields) {
        const QString name = QString::number(ControlIds::Of(field));
        for (const auto &[key, page] : {std::pair{Qt::Key_D, 1}, std::pair{Qt::Key_H, 0}}) {
            field->setFocus();
            QTest::keyClick(field, key, Qt::AltModifier);
            EXPECT_EQ(pageShown(), page) << name.toStdString() << " " << page;
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), field) << name.toStdString();
        }
    }
    // Each page's own field switches to the other page.
    hints->setFocus();
    QTest::keyClick(hints, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(pageShown(), 1);
    descriptions->setFocus();
    QTest::keyClick(descriptions, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(pageShown(), 0);

    auto shownMenu = [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu ? menu->title() : QString();
    };
    QWidget *answer = Control<QWidget>(child, 1064);
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_F10);
    EXPECT_EQ(shownMenu(), QStringLiteral("ファイル(&F)"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left);
    EXPECT_EQ(shownMenu(), QStringLiteral("ヘルプ(&H)"));
    QApplication::activePopupWidget()->close();
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_Alt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
    EXPECT_EQ(shownMenu(), QStringLiteral("ヘルプ(&H)"));
    EXPECT_EQ(pageShown(), 0);
}

// The finder is docked from the first start; the split between a set's grid and its
// editing pane, and the finder's height, are the maker's and stay from run to run.
TEST_F(EditorWindowTest, TheGridPaneAndFinderSizesAreKeptBetweenRuns)
{
    Start();
    QDockWidget *finder = app->MainFrame()->QuickFinderBar();
    EXPECT_TRUE(finder->isVisible());
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    auto *splitter = child->View()->findChild<QSplitter *>();
    ASSERT_NE(splitter, nullptr);
    // The maker drags the split 30 pixels up.
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    const QPoint to = from - QPoint(0, 30);
    const int paneBefore = splitter->sizes().value(1);
    for (const auto &[type, at, buttons] : {std::tuple{QEvent::MouseButtonPress, from, Qt::MouseButtons(Qt::LeftButton)},
                                            std::tuple{QEvent::MouseMove, to, Qt::MouseButtons(Qt::LeftButton)},
                                            std::tuple{QEvent::MouseButtonRelease, to, Qt::MouseButtons()}}) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    }
    const int pane = splitter->sizes().value(1);
    ASSERT_GT(pane, paneBefore);
    app->MainFrame()->resizeDocks({finder}, {finder->height() + 40}, Qt::Vertical);
    QCoreApplication::processEvents();
    const int finderHeight = finder->height();
    app->MainFrame()->close();
    app.reset();

    Start();
    finder = app->MainFrame()->QuickFinderBar();
    child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(child->View()->findChild<QSplitter *>()->sizes().value(1), pane);
    EXPECT_EQ(finder->height(), finderHeight);
}

} // namespace

namespace {

// F1, as the status line says, opens the manual at its contents from every part of the
// frame: a set's grid and fields, the folder tree and the finder.
TEST_F(EditorWindowTest, F1OpensTheManual)
{
    Start();
    CChildFrame *child = OpenFromTree();
    ASSERT_NE(child, nullptr);
    app->MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    EXPECT_TRUE(CMainFrame::kStatusIdle.contains(QStringLiteral("F1:ヘルプ")));
    UrlRecorder desktop{{"file"}};
    const QList<QWidget *> places{child->View()->Grid(), Control<QWidget>(child, 1066),
                                  app->MainFrame()->Workspace()->Tree(),
                                  ControlIds::Find(app->MainFrame()->QuickFinderBar(), 1047)};
    for (QWidget *place : places) {
        place->setFocus();
        QTest::keyClick(place, Qt::Key_F1);
    }
    ASSERT_EQ(desktop.opened.size(), places.size());
    for (const QUrl &url : desktop.opened)
        EXPECT_EQ(url, QUrl::fromLocalFile(QDir(qEnvironmentVariable("ZEL_SHARE_DIR")).filePath(QStringLiteral("manual/top.html"))));
}

} // namespace
