/*
 * Tests the agent character window and the tray dialog through their public calls. A loaded
 * character shows a 160 by 160 picture, and its speech shows a balloon without the leading tags
 * and writes a WAV file. The command menu emits CommandChosen, changed preferences from the
 * property sheet reach the voice engine and the ini file, and the tray menu lists the commands and
 * languages and switches the voice. The fixture keeps the ini file and the WAV output in one
 * temporary folder.
 */
#include "agent/AgentBalloonWindow.h"
#include "agent/AgentCharacterWindow.h"
#include "agent/AgentPropertySheet.h"
#include "agent/CAgentDlg.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a function outside the
// anonymous namespace below.
static void InitAgentResources()
{
    Q_INIT_RESOURCE(agent);
}

namespace {

class AgentCharacterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitAgentResources();
        window.Voice().Engine().SetWavOutput(wavPath);
    }

    // Members are built in declaration order, so the temporary folder exists before wavPath and
    // the window take paths inside it.
    QTemporaryDir dir;
    QString wavPath = dir.filePath(QStringLiteral("speech.wav"));
    AgentCharacterWindow window { dir.filePath(QStringLiteral("ZelAgent.ini")) };
};

TEST_F(AgentCharacterWindowTest, LoadedCharacterShowsItsPictureAndSpeaksWithABalloon)
{
    ASSERT_TRUE(window.Load());
    window.Show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(160, 160));
    EXPECT_EQ(window.TtsModeId(), QStringLiteral("gmw/en-US"));

    window.Speak(QStringLiteral("\\pit=120\\Good morning."));
    EXPECT_TRUE(window.Balloon()->isVisible());
    EXPECT_EQ(window.Balloon()->Text(), QStringLiteral("Good morning.")) << "tags are not shown";
    // The balloon is expected to hide once speaking ends, which is awaited for up to 10 seconds.
    ASSERT_TRUE(WaitUntil([this] { return !window.Balloon()->isVisible(); }, 10000))
        << "the balloon goes when the speech ends";
    // A canonical WAV header is 44 bytes, so a larger file means sample data was written.
    EXPECT_GT(QFileInfo(wavPath).size(), 44);

    // After Unload, Speak shows nothing, and the balloon stays hidden.
    window.Unload();
    EXPECT_FALSE(window.isVisible());
    window.Speak(QStringLiteral("nothing"));
    EXPECT_FALSE(window.Balloon()->isVisible());
}

TEST_F(AgentCharacterWindowTest, CommandMenuRaisesTheCommandEvent)
{
    ASSERT_TRUE(window.Load());
    window.SetCommands({ AgentCommand { QStringLiteral("ACO"), QStringLiteral("Advanced Character Options") } });
    QSignalSpy chosen(&window, &AgentCharacterWindow::CommandChosen);
    std::unique_ptr<QMenu> menu(window.MakeCommandMenu());
    QStringList captions;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    // The character's own command comes first, followed by the window's two fixed entries, with
    // separators left out of the comparison.
    EXPECT_EQ(captions, (QStringList { QStringLiteral("Advanced Character Options"), QStringLiteral("隠す(&H)"),
                                       QStringLiteral("プロパティ(&P)") }));
    menu->actions().first()->trigger();
    // The last action is the fixed entry that reports the "Properties" command, so two signals are
    // expected in total.
    menu->actions().last()->trigger();
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("ACO"));
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("Properties"));
}

TEST_F(AgentCharacterWindowTest, PropertySheetOpensOnTheSpeechOutputPageAndKeepsItsChanges)
{
    // The sheet can be opened without loading the character first.
    window.ShowPropertySheet(AgentPropertySheet::kSpeechOutputPage);
    ASSERT_NE(window.PropertySheet(), nullptr);
    EXPECT_TRUE(window.PropertySheet()->isVisible());
    EXPECT_EQ(window.PropertySheet()->CurrentPage(), QStringLiteral("音声出力"));
    EXPECT_FALSE(window.PropertySheetGeometry().isNull());

    AgentPreferences changed;
    changed.rate = 250;
    changed.balloon = false;
    // Emitting the signal stands in for the user applying the sheet: the rate goes to the engine
    // and both values are written to the ini file.
    emit window.PropertySheet()->PreferencesChanged(changed);
    EXPECT_EQ(window.Voice().Engine().Rate(), 250);
    const AgentPreferences saved = AgentPreferences::Load(dir.filePath(QStringLiteral("ZelAgent.ini")));
    EXPECT_EQ(saved.rate, 250);
    EXPECT_FALSE(saved.balloon);

    // Loading after the change picks up balloon = false, so the next speech shows no balloon.
    ASSERT_TRUE(window.Load());
    window.Speak(QStringLiteral("quiet"));
    EXPECT_FALSE(window.Balloon()->isVisible()) << "no balloon once it is switched off";
    window.Stop();
}

TEST(CAgentDlgTest, TrayMenuOffersTheCommandsAndTheLanguages)
{
    InitAgentResources();
    RuntimeTestEnvironment environment;
    QTemporaryDir dir;
    CAgentDlg::Options options;
    // The language mode list is taken from the install layout next to the test binary.
    options.langModesPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zel7/zelagentmode.txt");
    options.preferencesPath = dir.filePath(QStringLiteral("ZelAgent.ini"));
    options.speechWavPath = dir.filePath(QStringLiteral("speech.wav"));
    CAgentDlg dialog(options);
    ASSERT_TRUE(dialog.Initialize());
    // Loading finishes later, after Initialize returns, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&dialog] { return dialog.Controller().IsLoaded(); }));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Character().isVisible());
    EXPECT_EQ(dialog.TestText(), QStringLiteral("Hello"));

    QStringList titles;
    for (QAction *action : dialog.TrayMenu()->actions()) {
        if (!action->isSeparator())
            titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList { QStringLiteral("高度な操作(&A)"), QStringLiteral("言語(&L)"),
                                     QStringLiteral("キャラクタオプションの詳細設定(&P)..."),
                                     QStringLiteral("キャラクタの変更(&C)..."), QStringLiteral("発音テスト画面を開く(&S)..."),
                                     QStringLiteral("ZelAgent のバージョン情報(&V)..."), QStringLiteral("終了(&X)") }));
    // Emitting aboutToShow fills the language submenu, as opening the tray menu would.
    emit dialog.TrayMenu()->aboutToShow();
    QMenu *languages = dialog.TrayMenu()->actions().at(1)->menu();
    ASSERT_GE(languages->actions().size(), 3);
    EXPECT_EQ(languages->actions().at(0)->text(), QStringLiteral("英語 (アメリカ)"));
    // The entry that matches the character's current voice is checked.
    EXPECT_TRUE(languages->actions().at(0)->isChecked()) << "the character's voice is marked";

    // Choosing the third language switches both the controller and the character to its mode id.
    languages->actions().at(2)->trigger();
    EXPECT_EQ(dialog.Controller().TtsModeId(), QStringLiteral("jpx/ja"));
    EXPECT_EQ(dialog.Character().TtsModeId(), QStringLiteral("jpx/ja"));

    dialog.OnShowTestWindow();
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    // Closing hides only the test dialog; the character window is unaffected.
    EXPECT_FALSE(dialog.isVisible()) << "closing only puts the test window away";
}

} // namespace
