/*
 * Window tests of the editor's element commands: create, rename, reload, delete, drag-move, depth
 * limit and properties. SetUp writes a small folder and set tree into a fresh database under a
 * temporary editor home. Start then launches the app on it, and the tests drive the folder tree
 * with synthetic mouse, key and context-menu events. Menus and message boxes run their own event
 * loops, so the callback that answers each one is registered before the action that opens it.
 * Results are checked both in the tree and through the fixture's own connection to the same
 * database.
 */
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Schema.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/elements/CElementPropertyDlg.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "platform/ControlIds.h"
#include "tests/support/EditorHome.h"
#include "tests/support/WhenModalShown.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs action on the tree's context menu as soon as it pops up.
void WhenMenuShown(std::function<void(QMenu *)> action)
{
    // The closure holds its own shared pointer, so each timer shot can schedule a further copy of
    // the same poll.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        // Only the tree's right-click menu counts; any other popup, or none, sends the poll round
        // again 10 ms later.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && menu->objectName() == QStringLiteral("FolderTreeRightClickPopupMenu"))
            action(menu);
        else
            QTimer::singleShot(10, *poll);
    };
    // The first look happens at a later turn of the event loop, after the caller has gone on to
    // open the menu, whose own loop then fires these timers.
    QTimer::singleShot(0, *poll);
}

// Depth-first search through the menu and its submenus for the action whose data holds the given
// command id; null when none matches.
QAction *ActionOf(QMenu *menu, int id)
{
    for (QAction *action : menu->actions()) {
        if (action->data().toInt() == id)
            return action;
        if (action->menu())
            if (QAction *inner = ActionOf(action->menu(), id))
                return inner;
    }
    return nullptr;
}

// %1 is the element kind and %2 its name, filled by the tests through arg.
const QString kDeleteQuestion = QStringLiteral("%1 [%2] を削除してもよろしいですか？\n\n- 問題データは削除されません\n"
                                               "- 問題データを削除したい場合には，削除後にデフラグを実行してください．");

// root
//   F (folder 4)
//     S (set 5: questions 1000000, 1000001 and an empty one, which closing its window trims)
//     G (folder 6)
//   R (set 7: question 1000000)
// A delete of S fails in the database when the test asks for it.
class ElementCommandsWindowTest : public ::testing::Test
{
protected:
    // Every row is written before the app starts, so the app reads this tree when Start runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        const QString dbPath = dir.filePath(QStringLiteral("database.zeldb7"));
        connection.Open(dbPath, sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection);
        ASSERT_TRUE(zdb3::CreateBaseTables(handle));
        modelrows::ElementFields byAuthor;
        byAuthor.author = QStringLiteral("著者");
        // The two times are an hour apart; the properties test checks they come back unchanged
        // after the dialog is saved.
        byAuthor.ctime = 1700000000;
        byAuthor.utime = 1700003600;
        ASSERT_EQ(modelrows::AddFolder(handle, 4, QStringLiteral("F")), 4);
        ASSERT_EQ(modelrows::AddElement(handle, 5, zdb3::kEditorSectionType, QStringLiteral("S"), 4, byAuthor), 5);
        ASSERT_EQ(modelrows::AddFolder(handle, 6, QStringLiteral("G"), 4), 6);
        ASSERT_EQ(modelrows::AddSet(handle, 7, QStringLiteral("R")), 7);
        ASSERT_TRUE(modelrows::AddQuestion(handle, modelrows::Question(1000000, QStringLiteral("dog q"), QStringLiteral("dog")), 5));
        ASSERT_TRUE(modelrows::AddQuestion(handle, modelrows::Question(1000001, QStringLiteral("cat q"), QStringLiteral("cat")), 5));
        // A question with no text: the empty row that the overview says closing the set's window
        // trims.
        ASSERT_TRUE(modelrows::AddQuestion(handle, modelrows::Question(1000002), 5));
        ASSERT_TRUE(modelrows::AddToSet(handle, 7, 1000000));
        // Points the editor's settings at this database; Start relies on it.
        WriteEditorRegistry(dir.path(), dbPath);
    }

    // Clearing each window's modified flag lets the app close without asking to save, which would
    // otherwise block teardown on a modal box.
    void TearDown() override
    {
        if (app && app->MainFrame())
            for (CChildFrame *child : app->MainFrame()->Children())
                child->Document().SetModifiedFlag(false);
        app.reset();
    }

    // Kept apart from SetUp so a test can change the database first, as the refused-delete and
    // depth tests do.
    void Start()
    {
        app = std::make_unique<CZelEditorApp>();
        ASSERT_TRUE(app->InitInstance({}));
        app->MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
        Tree()->expandAll();
    }

    void RefuseDeleting(int eid)
    {
        // The trigger aborts any delete of that element's folder row, so the delete's statement
        // fails with 'kept' and the app has to report the failure.
        ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON folder WHEN old.eid = %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                           .arg(eid)));
    }

    CMyFolderTreeCtrl *Tree() const { return app->MainFrame()->Workspace()->Tree(); }
    QTreeWidgetItem *Item(int eid) const { return Tree()->FindItemByData(eid, Tree()->topLevelItem(0)); }
    QPoint At(int eid) const { return Tree()->visualItemRect(Item(eid)).center(); }
    int Parent(int eid) const { return zdb3::GetParentFolderId(handle, eid); }
    int Count(const QString &sql) const { return GetSqlIntNoThrowOf(handle, sql); }
    QString Name(int eid) const
    {
        QString name;
        zdb3::LoadElementName(handle, name, eid);
        return name;
    }

    // button is the one whose state changes in this event; held lists the buttons down once it has
    // been handled.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, const QPoint &pos)
    {
        QWidget *viewport = Tree()->viewport();
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // The first move goes two pixels past the platform's drag distance so the tree starts
    // dragging; the release is left to the caller, so a test can also cancel or drop elsewhere.
    void Drag(int eid, const QPoint &to)
    {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At(eid));
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, At(eid) + QPoint(0, QApplication::startDragDistance() + 2));
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    }

    // The press and release reach the item first, as a user's clicks would; the menu itself comes
    // from the context-menu event sent afterwards.
    void RightClick(int eid)
    {
        const QPoint pos = At(eid);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, pos);
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, pos);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, Tree()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(Tree()->viewport(), &event);
    }

    // Return and Escape end a label edit at the next turn of the event loop.
    void EndLabelEdit(Qt::Key key)
    {
        QTest::keyClick(LabelEditor(), key);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Tree()->IsLabelEditing(); }, 5000));
    }

    // Only a visible line editor is taken, because the viewport can hold other line-editor
    // children that are not the open label editor.
    QLineEdit *LabelEditor() const
    {
        for (QLineEdit *editor : Tree()->viewport()->findChildren<QLineEdit *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    QTemporaryDir dir;
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
    std::unique_ptr<CZelEditorApp> app;
};

// On the set S the menu shows the element's path as a disabled line and enables extract and
// delete; the new folder is made beside S, inside F.
TEST_F(ElementCommandsWindowTest, ContextMenuMakesAFolderBesideASetAndItsNameIsTypedAtOnce)
{
    Start();
    QString pathLine;
    bool pathEnabled = true, extractEnabled = false, deleteEnabled = false;
    WhenMenuShown([&](QMenu *menu) {
        pathLine = ActionOf(menu, CMyFolderTreeCtrl::kMenuElementPath)->text();
        pathEnabled = ActionOf(menu, CMyFolderTreeCtrl::kMenuElementPath)->isEnabled();
        extractEnabled = ActionOf(menu, CMyFolderTreeCtrl::kMenuExtract)->isEnabled();
        deleteEnabled = ActionOf(menu, CMyFolderTreeCtrl::kMenuDelete)->isEnabled();
        // The first action opens the create submenu; Right enters it with its first item active,
        // which must be the new-folder command.
        menu->setActiveAction(menu->actions().constFirst()); // "新規作成(&N)"
        QTest::keyClick(menu, Qt::Key_Right);
        QMenu *create = menu->actions().constFirst()->menu();
        ASSERT_TRUE(create->isVisible());
        ASSERT_EQ(create->activeAction(), ActionOf(menu, CMyFolderTreeCtrl::kMenuNewFolder));
        QTest::keyClick(create, Qt::Key_Return);
    });
    RightClick(5);
    EXPECT_EQ(Tree()->ContextId(), 5);
    EXPECT_EQ(pathLine, QStringLiteral("S (5)"));
    EXPECT_FALSE(pathEnabled);
    EXPECT_TRUE(extractEnabled) << "a set is a source to extract from";
    EXPECT_TRUE(deleteEnabled);

    const int folder = Tree()->GetSelectedData();
    EXPECT_EQ(Name(folder), QStringLiteral("新しいフォルダ"));
    EXPECT_EQ(Parent(folder), 4);
    EXPECT_EQ(zdb3::GetElementType(handle, folder), zdb3::kFolderType);
    ASSERT_TRUE(Tree()->IsLabelEditing());
    ASSERT_NE(LabelEditor(), nullptr);
    EXPECT_EQ(LabelEditor()->selectedText(), QStringLiteral("新しいフォルダ"));
    // The offered name starts selected, so typing replaces it; the slash is stored as a full-width
    // ／, as checked below.
    QTest::keyClicks(LabelEditor(), QStringLiteral("a/b"));
    EndLabelEdit(Qt::Key_Return);
    EXPECT_EQ(Name(folder), QStringLiteral("a／b"));
    EXPECT_EQ(Item(folder)->text(0), QStringLiteral("a／b"));

    // A name too long is refused with the properties dialog's words; the old one stays.
    ASSERT_TRUE(Tree()->EditLabel(Item(folder)));
    // 101 characters is one more than the 100 the refusal message allows.
    LabelEditor()->setText(QString(101, u'x'));
    QString refusal;
    // Registered before the Return, whose handling shows the refusal box.
    WhenModalShown<QMessageBox>([&](QMessageBox *box) {
        refusal = box->text();
        box->accept();
    });
    EndLabelEdit(Qt::Key_Return);
    EXPECT_EQ(refusal, QStringLiteral("名称 が長すぎます．100 文字（全角で 50 文字）以内で入力してください．"));
    EXPECT_EQ(Name(folder), QStringLiteral("a／b"));
    EXPECT_EQ(Item(folder)->text(0), QStringLiteral("a／b"));

    // Escape keeps the name too.
    ASSERT_TRUE(Tree()->EditLabel(Item(folder)));
    QTest::keyClicks(LabelEditor(), QStringLiteral("other"));
    EndLabelEdit(Qt::Key_Escape);
    EXPECT_EQ(Item(folder)->text(0), QStringLiteral("a／b"));
    EXPECT_EQ(Name(folder), QStringLiteral("a／b"));

    // A folder is no source to extract from.
    bool folderExtract = true;
    WhenMenuShown([&](QMenu *menu) {
        folderExtract = ActionOf(menu, CMyFolderTreeCtrl::kMenuExtract)->isEnabled();
        menu->close();
    });
    RightClick(4);
    EXPECT_FALSE(folderExtract);
}

// At the root the first new set takes the offered name as it stands; a second one beside it gets "
// (1)" appended so the two names differ.
TEST_F(ElementCommandsWindowTest, TwoNewSetsAtTheRootGetNumberedNames)
{
    Start();
    Tree()->SelectByData(0);
    app->MainFrame()->Command(32848)->trigger();
    EndLabelEdit(Qt::Key_Return); // the offered name as it stands
    Tree()->SelectByData(7);
    app->MainFrame()->Command(57600)->trigger(); // a new set beside the set selected
    EndLabelEdit(Qt::Key_Return);
    EXPECT_EQ(Tree()->currentItem()->text(0), QStringLiteral("新しい問題集 (1)"));
    // Counts both names among the root's children; 2 means each was stored once, as a separate
    // element.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM element_info e, folder f WHERE e.eid = f.eid AND f.fid = 0 "
                                   "AND e.type = 1 AND e.name IN ('新しい問題集', '新しい問題集 (1)')")),
              2);
}

// The Return that ends a label edit stores the name and gives the tree its focus back; it
// opens no set. Only a Return outside an edit opens the selected set.
TEST_F(ElementCommandsWindowTest, ReturnEndingALabelEditOpensNothing)
{
    // Each case starts a label edit in a different way and ends it with Return; neither may open a
    // set window.
    Start();
    struct Case
    {
        const char *how;
        std::function<void()> begin;
        QString name;
    };
    const Case cases[] = {
        {"F2 on a set",
         [this] {
             Tree()->SelectByData(7);
             Tree()->setFocus();
             QTest::keyClick(Tree(), Qt::Key_F2);
         },
         QStringLiteral("改名")},
        {"a new set",
         [this] {
             Tree()->SelectByData(0);
             app->MainFrame()->Command(32848)->trigger();
         },
         QStringLiteral("新しい名前")},
    };
    for (const Case &c : cases) {
        c.begin();
        ASSERT_TRUE(Tree()->IsLabelEditing()) << c.how;
        const int eid = Tree()->GetSelectedData();
        LabelEditor()->setText(c.name);
        EndLabelEdit(Qt::Key_Return);
        // Lets any open queued by the Return run before the check that no window opened.
        QCoreApplication::processEvents();
        EXPECT_EQ(Name(eid), c.name) << c.how;
        EXPECT_TRUE(app->MainFrame()->Children().isEmpty()) << c.how;
        EXPECT_EQ(QApplication::focusWidget(), Tree()) << c.how;
    }
    // Now no edit is open, so this Return opens the selected set, which is the last one created.
    QTest::keyClick(Tree(), Qt::Key_Return);
    ASSERT_EQ(app->MainFrame()->Children().size(), 1);
    EXPECT_EQ(app->MainFrame()->Children().front()->Document().sid, Tree()->GetSelectedData());
}

TEST_F(ElementCommandsWindowTest, ReloadingTheTreeShowsNewElementsAndKeepsOpenFoldersOpen)
{
    Start();
    // G is collapsed beforehand, so the check can show that the reload keeps closed folders closed
    // as well as open ones open.
    Item(6)->setExpanded(false);
    // Added behind the running app's back, so the new set appears only once the tree is reloaded.
    ASSERT_EQ(modelrows::AddSet(handle, 8, QStringLiteral("N"), 4), 8);
    Tree()->SelectByData(5);
    app->MainFrame()->Command(159)->trigger();
    ASSERT_NE(Item(8), nullptr);
    EXPECT_TRUE(Item(4)->isExpanded());
    EXPECT_FALSE(Item(6)->isExpanded());
    EXPECT_EQ(Tree()->GetSelectedData(), 5);
}

// The open set's unsaved edits are offered for saving before anything is deleted; only
// after the delete has committed does its window close, without writing the set back.
TEST_F(ElementCommandsWindowTest, DeletingAFolderClosesItsSetsAfterTheDelete)
{
    Start();
    CChildFrame *child = app->OpenDocumentFile(QStringLiteral("5"));
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(app->Recent().Ids(), std::vector<int>{5});
    child->Document().SetModifiedFlag(true);
    Tree()->SelectByData(4);
    Tree()->setFocus();

    QString question, caption, saveQuestion;
    // The save box appears only after Yes is clicked, so its handler is registered from inside the
    // first box's handler.
    WhenModalShown<QMessageBox>([&](QMessageBox *box) {
        question = box->text();
        caption = box->windowTitle();
        WhenModalShown<QMessageBox>([&](QMessageBox *save) {
            saveQuestion = save->text();
            // Cancel at the save question abandons the whole delete, so F and its open set stay.
            save->button(QMessageBox::Cancel)->click();
        });
        box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_EQ(question, kDeleteQuestion.arg(QStringLiteral("フォルダ"), QStringLiteral("F")));
    EXPECT_EQ(caption, QStringLiteral("削除確認"));
    EXPECT_EQ(saveQuestion, QStringLiteral("F/S への変更を保存しますか？"));
    EXPECT_EQ(Name(4), QStringLiteral("F")) << "kept with the set's edits";
    EXPECT_EQ(app->MainFrame()->Children().size(), 1);

    // With no unsaved edits the second delete asks only its confirmation.
    child->Document().SetModifiedFlag(false);
    WhenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_TRUE(app->MainFrame()->Children().isEmpty());
    QTest::qWait(0); // the window goes at the next turn of the loop
    for (const char *table : {"element_info", "folder"})
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1 WHERE eid IN (4, 5, 6)").arg(QLatin1String(table))), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid = 5")), 0);
    // All three questions remain: the delete removes elements and set rows but no question data,
    // as the confirmation says.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 3);
    EXPECT_EQ(Item(4), nullptr);
    // Selection falls back to the root, id 0, once the selected folder is gone.
    EXPECT_EQ(Tree()->GetSelectedData(), 0);
    EXPECT_TRUE(app->Recent().Ids().empty()) << "the deleted set is no longer offered";
}

TEST_F(ElementCommandsWindowTest, AFailedDeleteSaysSoAndLeavesEverything)
{
    // Installed before Start, so the app opens a database that already refuses this delete.
    RefuseDeleting(5);
    Start();
    CChildFrame *child = app->OpenDocumentFile(QStringLiteral("5"));
    ASSERT_NE(child, nullptr);
    QString message;
    WhenModalShown<QMessageBox>([&](QMessageBox *box) {
        EXPECT_EQ(box->text(), kDeleteQuestion.arg(QStringLiteral("問題集"), QStringLiteral("S")));
        WhenModalShown<QMessageBox>([&](QMessageBox *failure) {
            message = failure->text();
            failure->accept();
        });
        box->button(QMessageBox::Yes)->click();
    });
    // The delete reports failure through its return value as well as through the message box.
    EXPECT_FALSE(app->DeleteElement(5));
    EXPECT_EQ(message, QStringLiteral("削除に失敗しました"));
    EXPECT_EQ(app->MainFrame()->Children().size(), 1);
    EXPECT_EQ(Name(5), QStringLiteral("S"));
    // The set's three rows in the section table survive the failed delete.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid = 5")), 3);
    EXPECT_NE(Item(5), nullptr);
}

// A drop moves an element into a folder only; dropping onto a set moves it into that set's folder
// instead.
TEST_F(ElementCommandsWindowTest, DraggingMovesIntoFoldersOnly)
{
    Start();
    // Onto its own subfolder: nothing.
    Drag(4, At(6));
    EXPECT_TRUE(Tree()->IsDragging());
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At(6));
    EXPECT_FALSE(Tree()->IsDragging());
    EXPECT_EQ(Parent(4), 0);
    EXPECT_EQ(Item(6)->parent(), Item(4));

    // A right click gives the drag up.
    Drag(5, At(0));
    // A right press while the left button is held ends the drag at once, so the later release
    // moves nothing.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, At(0));
    EXPECT_FALSE(Tree()->IsDragging());
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton, At(0));
    EXPECT_EQ(Parent(5), 4);

    // Onto a set: into that set's folder, with everything below it.
    Drag(6, At(7));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At(7));
    EXPECT_EQ(Parent(6), 0);
    EXPECT_EQ(Item(6)->parent(), Item(0));
    EXPECT_EQ(Tree()->GetSelectedData(), 6);
    Drag(5, At(6));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At(6));
    EXPECT_EQ(Parent(5), 6);
    EXPECT_EQ(Item(5)->parent(), Item(6));
}

// Below G a chain of folders down to the deepest level: a set dropped onto the deepest
// folder, or a folder made in it, would stand one level too deep, and the maker is told
// the limit; one level up there is room.
TEST_F(ElementCommandsWindowTest, NothingGoesBelowTheDeepestLevel)
{
    // Worked example: G stands at level 2, so eid 100 is at level 3 and eid 100+k at level 3+k;
    // deepest = 100 + kMaxFolderDepth − 3 is therefore at level kMaxFolderDepth, which the assert
    // below checks.
    constexpr int kFirst = 100;
    const int deepest = kFirst + zdb3::kMaxFolderDepth - 3; // G stands at level 2
    // The whole chain is written in one transaction, before the app starts and reads the tree.
    ASSERT_TRUE(BeginTransaction(handle));
    for (int eid = kFirst; eid <= deepest; ++eid)
        ASSERT_EQ(modelrows::AddFolder(handle, eid, QStringLiteral("d%1").arg(eid), eid == kFirst ? 6 : eid - 1), eid);
    ASSERT_TRUE(CommitTransaction(handle));
    ASSERT_EQ(zdb3::ElementLevel(handle, deepest), zdb3::kMaxFolderDepth);
    Start();
    // Returns the text of the box the action shows, or an empty string if none appears.
    auto refusal = [this](const std::function<void()> &action) {
        QString message;
        WhenModalShown<QMessageBox>([&](QMessageBox *box) {
            message = box->text();
            box->accept();
        });
        action();
        return message;
    };

    // The long chain can push R out of view, and At needs R's visible rectangle.
    Tree()->scrollToItem(Item(7));
    EXPECT_EQ(refusal([&] {
                  Drag(7, At(deepest));
                  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At(deepest));
              }),
              zdb3::FolderDepthLimitText());
    EXPECT_EQ(Parent(7), 0);
    EXPECT_EQ(Item(7)->parent(), Item(0));

    // A folder made inside the deepest folder would stand one level too deep, so NewFolder fails
    // and nothing is added under it.
    EXPECT_EQ(refusal([&] { EXPECT_FALSE(app->NewFolder(deepest)); }), zdb3::FolderDepthLimitText());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM folder WHERE fid = %1").arg(deepest)), 0);

    // One level up there is room, so the same drop succeeds.
    Drag(7, At(deepest - 1));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At(deepest - 1));
    EXPECT_EQ(Parent(7), deepest - 1);
    EXPECT_EQ(Item(7)->parent(), Item(deepest - 1));
}

TEST_F(ElementCommandsWindowTest, PropertiesDialogAppliesTheNameRule)
{
    Start();
    CChildFrame *child = app->OpenDocumentFile(QStringLiteral("5"));
    ASSERT_NE(child, nullptr);
    Tree()->SelectByData(5);
    QString refusal;
    bool stayed = false;
    // The dialog's handler runs two rounds: a name one character too long, then a valid name and a
    // writer.
    WhenModalShown<CElementPropertyDlg>([&](CElementPropertyDlg *dialog) {
        auto *name = ControlIds::FindAs<QLineEdit>(dialog, 1047);
        auto *ok = ControlIds::FindAs<QPushButton>(dialog, 1);
        EXPECT_EQ(name->text(), QStringLiteral("S"));
        EXPECT_EQ(ControlIds::FindAs<QLineEdit>(dialog, 1049)->text(), QStringLiteral("著者"));
        name->setText(QString(101, u'x'));
        WhenModalShown<QMessageBox>([&](QMessageBox *box) {
            refusal = box->text();
            box->accept();
        });
        // The too-long name is refused with the same words as the label edit, and the dialog stays
        // open for another try.
        ok->click();
        stayed = dialog->isVisible();
        name->setText(QStringLiteral("a/b"));
        ControlIds::FindAs<QLineEdit>(dialog, 1048)->setText(QStringLiteral("入力者"));
        ok->click();
    });
    app->MainFrame()->Command(32851)->trigger(); // the selected set, S
    EXPECT_EQ(refusal, QStringLiteral("名称 が長すぎます．100 文字（全角で 50 文字）以内で入力してください．"));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Name(5), QStringLiteral("a／b"));
    QString writer;
    GetSqlString(handle, writer, u"SELECT writer FROM element_info WHERE eid = 5");
    EXPECT_EQ(writer, QStringLiteral("入力者"));
    // The times come back whole from their date and time fields.
    EXPECT_EQ(Count(QStringLiteral("SELECT ctime FROM element_info WHERE eid = 5")), 1700000000);
    EXPECT_EQ(Count(QStringLiteral("SELECT utime FROM element_info WHERE eid = 5")), 1700003600);
    EXPECT_EQ(Item(5)->text(0), QStringLiteral("a／b"));
    // The open set's window title follows the new name.
    EXPECT_TRUE(child->windowTitle().startsWith(QStringLiteral("a／b [")));
    const auto menus = app->MainFrame()->findChildren<QMenu *>();
    const auto recent = std::find_if(menus.begin(), menus.end(),
                                     [](QMenu *menu) { return menu->title() == QStringLiteral("最近使ったファイル"); });
    ASSERT_NE(recent, menus.end());
    ASSERT_FALSE((*recent)->actions().isEmpty());
    // The recent-files menu's first entry shows the set under its new name.
    EXPECT_EQ((*recent)->actions().front()->text(), QStringLiteral("&1 a／b")) << "the recent menu shows the new name";
}

} // namespace
