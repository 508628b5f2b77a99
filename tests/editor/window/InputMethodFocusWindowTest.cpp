#include "editor/document/CEditorSettings.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/options/COptionDlg.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CMyFolderTreeCtrl.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"
#include "tests/support/EditorHome.h"
#include "tests/support/FakeInputMethods.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrivateDBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WhenModalShown.h"

#include <QAction>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The editor on a set of one question, its session bus a private one where fcitx5 runs
// (the fake records what it is asked); no IBus.
class InputMethodFocusWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(fcitx5.Registered());
        UseEditorHome(dir.path());
        const QString dbPath = dir.filePath(QStringLiteral("database.zeldb7"));
        ASSERT_NO_FATAL_FAILURE(MakeEditorDatabase(dbPath, [](const sqliteplus::StatementPtr &handle) {
            return modelrows::AddFolder(handle, 4, QStringLiteral("F")) == 4
                && modelrows::AddSet(handle, 5, QStringLiteral("S"), 4) == 5
                && modelrows::AddQuestion(handle, modelrows::Question(1000000, QStringLiteral("q"), QStringLiteral("a")), 5);
        }));
        WriteEditorRegistry(dir.path(), dbPath, QStringLiteral("last-section=F/S\n"));
        app = std::make_unique<CZelEditorApp>();
        ASSERT_TRUE(app->InitInstance({}));
        CMyFolderTreeCtrl *tree = app->MainFrame()->Workspace()->Tree();
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        child = app->MainFrame()->ActiveChild();
        ASSERT_NE(child, nullptr);
        app->MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    }

    void TearDown() override
    {
        if (child)
            child->View()->Document().SetModifiedFlag(false);
        app.reset();
    }

    // Gives the field the focus from the grid, so that it gets it anew.
    void Focus(QWidget *field)
    {
        child->View()->Grid()->setFocus();
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
    }

    QWidget *Region(int id) const { return ControlIds::FindAs<QWidget>(child->View(), id); }
    QWidget *FinderBox() const { return ControlIds::FindAs<QWidget>(app->MainFrame()->QuickFinderBar(), 1047); }

    // The calls fcitx5 got, once there are count of them.
    QStringList CallsOnceThereAre(qsizetype count)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return fcitx5.calls.size() >= count; }, 10000));
        return fcitx5.calls;
    }

    PrivateDBus bus;
    ScopedEnvironment session{"DBUS_SESSION_BUS_ADDRESS", bus.Address()};
    ScopedEnvironment noIBus{"IBUS_ADDRESS", QString()};
    FakeFcitx5 fcitx5{bus.Address()};
    QTemporaryDir dir;
    std::unique_ptr<CZelEditorApp> app;
    CChildFrame *child = nullptr;
};

// Each region and the finder's box turn the input method on (1) or off (2) as their own
// setting says when they get the focus, and leave it (0, other values) otherwise. The
// settings are read at each focus: a value changed while the window is open counts at the
// next one. A field whose setting leaves the input method sends nothing: the calls of the
// fields after it come in order, with nothing between.
TEST_F(InputMethodFocusWindowTest, EachFieldSetsTheInputMethodByItsOwnSettingAtEachFocus)
{
    struct Case
    {
        int id; // 1047: the finder's search box
        int CEditorSettings::*setting;
        int value;
        const char *call; // nullptr: none
    };
    const Case cases[] = {
        {1064, &CEditorSettings::imeAnswer, 1, "Activate"},
        {1064, &CEditorSettings::imeAnswer, 2, "Deactivate"},
        {1064, &CEditorSettings::imeAnswer, 0, nullptr},
        {1066, &CEditorSettings::imeQuestion, 1, "Activate"},
        {1066, &CEditorSettings::imeQuestion, 2, "Deactivate"},
        {1065, &CEditorSettings::imePronounce, 1, "Activate"},
        {1065, &CEditorSettings::imePronounce, 3, nullptr},
        {1065, &CEditorSettings::imePronounce, 2, "Deactivate"},
        {1067, &CEditorSettings::imeHint, 1, "Activate"},
        {1067, &CEditorSettings::imeHint, 2, "Deactivate"},
        {1068, &CEditorSettings::imeDescription, 1, "Activate"},
        {1068, &CEditorSettings::imeDescription, 0, nullptr},
        {1068, &CEditorSettings::imeDescription, 2, "Deactivate"},
        {1047, &CEditorSettings::imeQuickFinder, 1, "Activate"},
        {1047, &CEditorSettings::imeQuickFinder, 0, nullptr},
        {1047, &CEditorSettings::imeQuickFinder, 2, "Deactivate"},
    };
    auto *tabs = ControlIds::FindAs<QTabBar>(child->View(), 1055);
    ASSERT_NE(tabs, nullptr);
    QStringList expected;
    for (const Case &c : cases) {
        tabs->setCurrentIndex(c.id == 1068 ? 1 : 0); // the hint and description share a place
        app->Settings().*c.setting = c.value;
        ASSERT_NO_FATAL_FAILURE(Focus(c.id == 1047 ? FinderBox() : Region(c.id)));
        if (c.call)
            expected.append(QString::fromLatin1(c.call));
        EXPECT_EQ(CallsOnceThereAre(expected.size()), expected) << c.id << " " << c.value;
    }
}

// A choice made in the options dialog counts from the field's next focus on.
TEST_F(InputMethodFocusWindowTest, AnOptionChosenInTheDialogCountsAtTheNextFocus)
{
    app->Settings().imeAnswer = 1;
    ASSERT_NO_FATAL_FAILURE(Focus(Region(1064)));
    EXPECT_EQ(CallsOnceThereAre(1), QStringList({"Activate"}));

    child->View()->Grid()->setFocus(); // where the focus comes back to after the dialog
    WhenModalShown<COptionDlg>([](COptionDlg *dialog) {
        ControlIds::FindAs<QRadioButton>(dialog, 1073)->click(); // the answer region: off
        dialog->accept();
    });
    app->MainFrame()->Command(32864)->trigger();
    ASSERT_EQ(app->Settings().imeAnswer, 2);
    app->MainFrame()->activateWindow(); // back from the dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    ASSERT_NO_FATAL_FAILURE(Focus(Region(1064)));
    EXPECT_EQ(CallsOnceThereAre(2), QStringList({"Activate", "Deactivate"}));
}

} // namespace
