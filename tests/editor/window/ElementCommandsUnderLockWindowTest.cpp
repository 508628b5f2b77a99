#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "tests/support/EditorHome.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/ModelRows.h"
#include "tests/support/TableDump.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers every message box while it lives: Yes where the box asks, else OK, recording the
// text of each box that tells (a warning).
class MessageAnswerer
{
public:
    MessageAnswerer()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
            told.append(box->text());
            box->button(QMessageBox::Ok)->click();
        });
        poll_.start(10);
    }
    QStringList told;

private:
    QTimer poll_;
};

// root
//   F (folder 4)
//     S (set 5)
//     G (folder 6)
//   R (set 7)
//   Q (set 8: answers "c", "a", "b")
// in the real program; a second connection holds the database exclusively once asked.
class ElementCommandsUnderLock
{
public:
    ElementCommandsUnderLock()
    {
        EXPECT_TRUE(dir.isValid());
        UseEditorHome(dir.path());
        const QString database = dir.filePath(QStringLiteral("database.zeldb7"));
        MakeEditorDatabase(database, [](const sqliteplus::StatementPtr &handle) {
            return modelrows::AddFolder(handle, 4, QStringLiteral("F")) == 4 && modelrows::AddSet(handle, 5, QStringLiteral("S"), 4) == 5
                && modelrows::AddFolder(handle, 6, QStringLiteral("G"), 4) == 6 && modelrows::AddSet(handle, 7, QStringLiteral("R")) == 7
                && modelrows::AddSet(handle, 8, QStringLiteral("Q")) == 8
                && modelrows::AddQuestion(handle, modelrows::Question(1000000, QStringLiteral("q"), QStringLiteral("c")), 8)
                && modelrows::AddQuestion(handle, modelrows::Question(1000001, QStringLiteral("q"), QStringLiteral("a")), 8)
                && modelrows::AddQuestion(handle, modelrows::Question(1000002, QStringLiteral("q"), QStringLiteral("b")), 8);
        });
        WriteEditorRegistry(dir.path(), database);
        EXPECT_TRUE(app.InitInstance({}));
        app.MainFrame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
        Tree()->expandAll();
        other.Open(database);
        otherHandle = sqliteplus::NewStatement(other);
    }

    void HoldDatabase()
    {
        before = Dump();
        ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN EXCLUSIVE")));
    }

    std::vector<int> SetRows(int sid) const
    {
        std::vector<int> rows;
        zdb3::GetSectionQuestionIds(otherHandle, rows, sid);
        return rows;
    }

    CMyFolderTreeCtrl *Tree() const { return app.MainFrame()->Workspace()->Tree(); }
    QTreeWidgetItem *Item(int eid) const { return Tree()->FindItemByData(eid, Tree()->topLevelItem(0)); }
    // The tree's and the sets' rows as text: equal dumps mean an unchanged database.
    QString Dump() const { return DumpTables(otherHandle, {"element_info", "folder", "section"}); }
    int Parent(int eid) const { return zdb3::GetParentFolderId(otherHandle, eid); }

    void Mouse(QEvent::Type type, Qt::MouseButtons held, const QPoint &pos)
    {
        QWidget *viewport = Tree()->viewport();
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QPoint At(int eid) const { return Tree()->visualItemRect(Item(eid)).center(); }

    QTemporaryDir dir;
    CZelEditorApp app;
    sqliteplus::Connection other;
    sqliteplus::StatementPtr otherHandle;
    QString before;
    CChildFrame *child = nullptr;
};

struct Command
{
    const char *what;
    // What is done before the other program takes the lock.
    std::function<void(ElementCommandsUnderLock &)> prepare;
    std::function<void(ElementCommandsUnderLock &)> run;
    // Whether the command's result is in the database and in the tree.
    std::function<bool(ElementCommandsUnderLock &)> done;
};

const Command kCommands[] = {
    {"new folder", {}, [](ElementCommandsUnderLock &f) { f.app.NewFolder(6); },
     [](ElementCommandsUnderLock &f) {
         const int eid = zdb3::GetChildIdByName(f.otherHandle, 6, QStringLiteral("新しいフォルダ"));
         return eid > 0 && f.Item(eid) && f.Item(eid)->parent() == f.Item(6);
     }},
    {"rename by the label", {}, [](ElementCommandsUnderLock &f) {
         ASSERT_TRUE(f.Tree()->EditLabel(f.Item(5)));
         QLineEdit *editor = f.Tree()->viewport()->findChild<QLineEdit *>();
         ASSERT_NE(editor, nullptr);
         editor->setText(QStringLiteral("新しい名前"));
         QTest::keyClick(editor, Qt::Key_Return);
         ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Tree()->IsLabelEditing(); }));
     },
     [](ElementCommandsUnderLock &f) {
         QString name;
         return zdb3::LoadElementName(f.otherHandle, name, 5) && name == QStringLiteral("新しい名前")
             && f.Item(5)->text(0) == name;
     }},
    {"delete", {}, [](ElementCommandsUnderLock &f) { f.app.DeleteElement(7); },
     [](ElementCommandsUnderLock &f) { return zdb3::GetElementType(f.otherHandle, 7) < 0 && !f.Item(7); }},
    {"move by dragging", {}, [](ElementCommandsUnderLock &f) {
         const QPoint from = f.At(7);
         f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, from);
         f.Mouse(QEvent::MouseMove, Qt::LeftButton, from + QPoint(0, QApplication::startDragDistance() + 2));
         f.Mouse(QEvent::MouseMove, Qt::LeftButton, f.At(6));
         f.Mouse(QEvent::MouseButtonRelease, Qt::NoButton, f.At(6));
     },
     [](ElementCommandsUnderLock &f) { return f.Parent(7) == 6 && f.Item(7)->parent() == f.Item(6); }},
    {"sort by the answer", [](ElementCommandsUnderLock &f) { ASSERT_NE(f.child = f.app.OpenDocumentFile(QStringLiteral("8")), nullptr); },
     [](ElementCommandsUnderLock &f) { f.child->View()->SortCommand(1); },
     [](ElementCommandsUnderLock &f) {
         const std::vector<int> sorted = {1000001, 1000002, 1000000};
         const std::vector<int> &shown = f.child->View()->Document().qid_table;
         return f.SetRows(8) == sorted && std::vector<int>(shown.begin(), shown.begin() + 3) == sorted;
     }},
};

// The command's own preparation, then the other program takes the lock.
void PrepareThenHold(ElementCommandsUnderLock &f, const Command &command)
{
    if (command.prepare) {
        ASSERT_NO_FATAL_FAILURE(command.prepare(f));
    }
    ASSERT_NO_FATAL_FAILURE(f.HoldDatabase());
}

// A command that waited for the lock on the window's thread would hold it for as long as the
// lock is held, or for its whole patience: two seconds here, so that a quarter of that tells
// such a hold from the stalls of a loaded machine.
constexpr int kHeldMsec = 2000;
constexpr qint64 kLongestStallMsec = kHeldMsec / 4;

// The lock is freed while the command waits: the command completes, and the window kept
// answering all along.
TEST(ElementCommandsUnderLockWindowTest, ACommandWaitsForTheLockWhileTheWindowAnswers)
{
    for (const Command &command : kCommands) {
        SCOPED_TRACE(command.what);
        ElementCommandsUnderLock f;
        ASSERT_NO_FATAL_FAILURE(PrepareThenHold(f, command));
        MessageAnswerer answers;
        EventLoopStall stall;
        QTimer::singleShot(kHeldMsec, [&] { EXPECT_TRUE(CommitTransaction(f.otherHandle)); });
        stall.Start();
        command.run(f);
        const qint64 longest = stall.Stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return command.done(f); }));
        EXPECT_TRUE(answers.told.isEmpty()) << answers.told.join('|').toStdString();
        EXPECT_LT(longest, kLongestStallMsec) << "the UI thread was held while the command waited";
    }
}

// The lock is held past the patience: the message says that the file is in use, and
// nothing changed.
TEST(ElementCommandsUnderLockWindowTest, ACommandGivenUpBehindTheLockSaysSoAndChangesNothing)
{
    for (const Command &command : kCommands) {
        SCOPED_TRACE(command.what);
        ElementCommandsUnderLock f;
        ASSERT_NO_FATAL_FAILURE(PrepareThenHold(f, command));
        f.app.SetElementPatience(kHeldMsec);
        if (f.child)
            f.child->View()->Document().SetSavePatience(kHeldMsec);
        MessageAnswerer answers;
        EventLoopStall stall;
        stall.Start();
        command.run(f);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.told.isEmpty(); }));
        const qint64 longest = stall.Stop();
        EXPECT_TRUE(answers.told.last().contains(QStringLiteral("他のプログラムが使用中"))) << answers.told.join('|').toStdString();
        EXPECT_LT(longest, kLongestStallMsec) << "the UI thread was held while the command waited";
        EXPECT_TRUE(RollbackTransaction(f.otherHandle));
        EXPECT_EQ(f.Dump(), f.before);
        EXPECT_FALSE(command.done(f));
    }
}

} // namespace
