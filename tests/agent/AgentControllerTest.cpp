/*
 * Tests AgentController against a fake character and view. The cases cover which requests act
 * while unloaded, and the order of load, show, hide and speak. They also cover how pitch and
 * volume texts are parsed, the tags that speech gets in front of it, and how language requests are
 * parsed or refused. Further cases check the pending queue's count and byte limits, with Hide and
 * Close exempt, the commands from the character's menu, and the language menu with the tray tip.
 */
#include "agent/AgentController.h"
#include "tests/agent/FakeAgentCharacter.h"

#include <gtest/gtest.h>

namespace {

// With text the request is marked as carrying data. The overload below marks it as carrying none,
// which the controller treats differently from data with an empty text.
AgentRequest Request(int code, const QString &text)
{
    return AgentRequest { code, true, text };
}

AgentRequest Request(int code)
{
    return AgentRequest { code, false, QString() };
}

class AgentControllerTest : public ::testing::Test
{
protected:
    FakeAgentCharacter character;
    FakeAgentView view;
    // Declared after the fakes, so they are built before the controller and destroyed after it.
    AgentController controller { character, view };
};

TEST_F(AgentControllerTest, WhileUnloadedSpeakAndHideDoNothingAndLanguageAsksToLoad)
{
    controller.ExecuteAgentRequest(Request(AgentRequest::Speak, QStringLiteral("hello")));
    controller.ExecuteAgentRequest(Request(AgentRequest::Hide));
    EXPECT_EQ(character.loads, 0);
    EXPECT_TRUE(character.spoken.isEmpty());
    EXPECT_TRUE(view.messages.isEmpty()) << "speaking while unloaded shows nothing";

    controller.ExecuteAgentRequest(Request(AgentRequest::Language, QStringLiteral("409,gmw/en-US")));
    // Only the language request answers while unloaded, with one message asking to load.
    EXPECT_EQ(view.messages, QStringList { QStringLiteral("ロードして！") });
    EXPECT_EQ(character.languageId, 0);
}

TEST_F(AgentControllerTest, LoadThenShowThenSpeak)
{
    controller.ExecuteAgentRequest(Request(AgentRequest::Load));
    controller.ExecuteAgentRequest(Request(AgentRequest::Load));
    EXPECT_EQ(character.loads, 1) << "loading twice loads once";
    EXPECT_TRUE(controller.IsLoaded());
    EXPECT_EQ(controller.TtsModeId(), QStringLiteral("gmw/en-US"));
    // With no pitch request received, the loaded character's pitch of 100 is used.
    EXPECT_EQ(controller.Pitch(), 100) << "the character's pitch when none was set";
    ASSERT_EQ(character.commands.size(), 1);
    EXPECT_EQ(character.commands[0].name, QStringLiteral("ACO"));
    EXPECT_EQ(character.commands[0].caption, QStringLiteral("Advanced Character Options"));

    controller.ExecuteAgentRequest(Request(AgentRequest::Hide));
    EXPECT_FALSE(character.visible);
    controller.ExecuteAgentRequest(Request(AgentRequest::Speak, QStringLiteral("Hi")));
    EXPECT_TRUE(character.visible) << "a hidden character shows itself to speak";
    // The current pitch is prefixed as a tag to the spoken text.
    EXPECT_EQ(character.spoken, QStringList { QStringLiteral("\\pit=100\\Hi") });
}

TEST_F(AgentControllerTest, ShowLoadsFirstAndUnloadKeepsPitchAndVolume)
{
    controller.ExecuteAgentRequest(Request(AgentRequest::Show));
    EXPECT_TRUE(controller.IsLoaded());
    EXPECT_TRUE(character.visible);
    controller.ExecuteAgentRequest(Request(AgentRequest::Volume, QStringLiteral("80")));
    controller.ExecuteAgentRequest(Request(AgentRequest::Unload));
    EXPECT_FALSE(controller.IsLoaded());
    // Unloading clears the mode id but keeps the pitch taken from the character and the volume
    // that was set.
    EXPECT_TRUE(controller.TtsModeId().isEmpty());
    EXPECT_EQ(controller.Pitch(), 100);
    EXPECT_EQ(controller.Volume(), 80);
}

TEST_F(AgentControllerTest, PitchAndVolumeRequests)
{
    struct Case
    {
        AgentRequest request;
        int pitch;
    };
    // The cases run in order on one controller. "-1" unsets, "abc" gives 0, and " +75x" gives 75,
    // with leading space and sign accepted and trailing junk ignored. The "no data" case expects 0
    // only because the case before it left 0. "99999999999" saturates at INT_MAX.
    const Case cases[] = {
        { Request(AgentRequest::Pitch, QStringLiteral("120")), 120 },
        { Request(AgentRequest::Pitch, QStringLiteral("-1")), AgentController::kNotSet },
        { Request(AgentRequest::Pitch, QStringLiteral("abc")), 0 },
        { Request(AgentRequest::Pitch, QStringLiteral(" +75x")), 75 },
        { Request(AgentRequest::Pitch, QString()), 0 },        // data, but an empty text
        { Request(AgentRequest::Pitch), 0 },                   // no data: unchanged
        { Request(AgentRequest::Pitch, QStringLiteral("99999999999")), INT_MAX },
    };
    for (const Case &c : cases) {
        controller.ExecuteAgentRequest(c.request);
        EXPECT_EQ(controller.Pitch(), c.pitch) << qPrintable(c.request.text);
    }
}

// Pitch 120 gives \pit=120\a, then volume 50 is appended after it. Pitch -1 removes its tag and
// leaves \vol=50\a.
TEST_F(AgentControllerTest, TagsPrecedeTheSpokenTextPitchFirst)
{
    controller.ExecuteAgentRequest(Request(AgentRequest::Pitch, QStringLiteral("120")));
    EXPECT_EQ(controller.SpeechText(QStringLiteral("a")), QStringLiteral("\\pit=120\\a"));
    controller.ExecuteAgentRequest(Request(AgentRequest::Volume, QStringLiteral("50")));
    EXPECT_EQ(controller.SpeechText(QStringLiteral("a")), QStringLiteral("\\pit=120\\\\vol=50\\a"));
    controller.ExecuteAgentRequest(Request(AgentRequest::Pitch, QStringLiteral("-1")));
    EXPECT_EQ(controller.SpeechText(QStringLiteral("a")), QStringLiteral("\\vol=50\\a"));
}

TEST_F(AgentControllerTest, LanguageRequestNeedsAHexIdAndAComma)
{
    controller.LoadAgentCharacter();
    // Each of these fails: an empty id, an id that is not hex, a text with no comma, and a null
    // text.
    const QString texts[] = { QStringLiteral(",gmw/en"), QStringLiteral("zz,gmw/en"), QStringLiteral("809"),
                              QString() };
    for (const QString &text : texts)
        controller.ExecuteAgentRequest(Request(AgentRequest::Language, text));
    EXPECT_EQ(character.languageId, 0);
    EXPECT_TRUE(view.messages.isEmpty()) << "a malformed language text is ignored silently";

    // Only the first comma splits, so the id is 0x809 and the mode id keeps its own comma:
    // gmw/en,x.
    controller.ExecuteAgentRequest(Request(AgentRequest::Language, QStringLiteral("809,gmw/en,x")));
    EXPECT_EQ(character.languageId, 0x809);
    EXPECT_EQ(character.modeId, QStringLiteral("gmw/en,x"));
    EXPECT_EQ(controller.TtsModeId(), QStringLiteral("gmw/en,x"));
}

TEST_F(AgentControllerTest, RefusedLanguageKeepsTheModeAndSaysSo)
{
    controller.LoadAgentCharacter();
    character.refuseLanguage = true;
    // When the character refuses, the previous mode stays, the view is raised once and one refusal
    // message is shown.
    EXPECT_FALSE(controller.SetAgentLanguage(QStringLiteral("jpx/ja"), 0x411));
    EXPECT_EQ(controller.TtsModeId(), QStringLiteral("gmw/en-US"));
    EXPECT_EQ(view.broughtToFront, 1);
    EXPECT_EQ(view.messages, QStringList { AgentController::EngineRefusedMessage() });
}

TEST_F(AgentControllerTest, OtherRequestsReachTheCharacterAndTheWindow)
{
    // Unknown codes such as 42 and -1 do nothing.
    controller.ExecuteAgentRequest(Request(42, QStringLiteral("x")));
    controller.ExecuteAgentRequest(Request(-1));
    EXPECT_EQ(character.loads, 0);
    EXPECT_EQ(view.closes, 0);
    controller.ExecuteAgentRequest(Request(AgentRequest::ChooseCharacter));
    EXPECT_TRUE(character.chooserShown);
    controller.ExecuteAgentRequest(Request(AgentRequest::SpeechPage));
    EXPECT_EQ(character.sheetPage, QStringLiteral("音声出力"));
    // Close acts even with data that has an empty text.
    controller.ExecuteAgentRequest(Request(AgentRequest::Close, QString()));
    EXPECT_EQ(view.closes, 1);
}

TEST_F(AgentControllerTest, AFullQueueDropsNewSpeechButNeverHideOrClose)
{
    const QString bigText(64 * 1024, QLatin1Char('a'));
    struct Case
    {
        const char *name;
        QString text;
        int accepted;
    };
    // The second case fills the queue by size: 64K characters take 128 KiB as UTF-16, so
    // kMaxPendingBytes divided by 131072 requests fit.
    const Case cases[] = {
        { "by count", QStringLiteral("Hello"), AgentController::kMaxPendingRequests },
        { "by bytes", bigText, int(AgentController::kMaxPendingBytes / (bigText.size() * 2)) },
    };
    for (const Case &c : cases) {
        // A fresh controller and fakes per case shadow the fixture's, so each case starts with an
        // empty queue.
        FakeAgentCharacter character;
        FakeAgentView view;
        AgentController controller { character, view };
        for (int i = 0; i < c.accepted; ++i)
            ASSERT_TRUE(controller.Enqueue(Request(AgentRequest::Speak, c.text))) << c.name << " " << i;
        EXPECT_FALSE(controller.Enqueue(Request(AgentRequest::Speak, c.text))) << c.name;
        EXPECT_FALSE(controller.Enqueue(Request(AgentRequest::Pitch, c.text))) << c.name;
        EXPECT_EQ(controller.PendingRequests(), c.accepted) << c.name;

        // Hide is accepted past both limits and adds one to the queue.
        EXPECT_TRUE(controller.Enqueue(Request(AgentRequest::Hide))) << c.name << ": hiding is never dropped";
        EXPECT_EQ(controller.PendingRequests(), c.accepted + 1) << c.name;

        // Close runs at once, empties the queue, zeroes the byte count and stops the tick, and
        // none of the queued speech is spoken.
        EXPECT_TRUE(controller.Enqueue(Request(AgentRequest::Close))) << c.name;
        EXPECT_EQ(view.closes, 1) << c.name << ": the close is carried out at once, not behind the queue";
        EXPECT_EQ(controller.PendingRequests(), 0) << c.name;
        EXPECT_EQ(controller.PendingBytes(), 0) << c.name;
        EXPECT_FALSE(controller.IsTicking()) << c.name;
        EXPECT_TRUE(character.spoken.isEmpty()) << c.name;
    }
}

TEST_F(AgentControllerTest, CharacterCommands)
{
    controller.OnAgentCommand(QStringLiteral("ACO"));
    // ACO opens the sheet without stopping the character; Properties stops it and moves it.
    EXPECT_TRUE(character.sheetShown);
    EXPECT_EQ(character.stops, 0);
    controller.OnAgentCommand(QStringLiteral("Properties"));
    EXPECT_EQ(character.stops, 1);
    // x 100 plus 150 and y 50 plus 100 give the sheet's centre.
    EXPECT_EQ(character.position, QPoint(100 + 150, 50 + 100)) << "moved to the sheet's centre";
    controller.OnAgentCommand(QStringLiteral("Other"));
    EXPECT_EQ(character.stops, 1);
}

TEST_F(AgentControllerTest, LanguageMenuAndTrayTip)
{
    // Values that are not set show as -1.
    EXPECT_EQ(controller.TrayTip(), QStringLiteral("ZelAgent (pit=-1,vol=-1)"));
    controller.SetLanguages({ AgentLangMode { QStringLiteral("US & UK"), QStringLiteral("GMW/EN-US"), 0x409 },
                              AgentLangMode { QStringLiteral("日本語"), QStringLiteral("jpx/ja"), 0x411 } });
    auto entries = controller.LanguageMenuEntries();
    ASSERT_EQ(entries.size(), 2);
    // The ampersand is doubled so the menu does not take it as a mnemonic.
    EXPECT_EQ(entries[0].text, QStringLiteral("US && UK"));
    EXPECT_FALSE(entries[0].checked);

    controller.LoadAgentCharacter();
    entries = controller.LanguageMenuEntries();
    // GMW/EN-US matches the character's gmw/en-US, so ids are compared without case.
    EXPECT_TRUE(entries[0].checked) << "mode ids compare without case";
    EXPECT_FALSE(entries[1].checked);
    EXPECT_TRUE(controller.ChooseLanguage(1));
    EXPECT_EQ(character.languageId, 0x411);
    // Index 2 is past the two entries, so nothing is chosen.
    EXPECT_FALSE(controller.ChooseLanguage(2));

    controller.UnloadAgentCharacter();
    for (const auto &entry : controller.LanguageMenuEntries())
        EXPECT_FALSE(entry.checked);
    // After unload, no entry is checked and the tip still shows the pitch of 100 kept from the
    // character.
    EXPECT_EQ(controller.TrayTip(), QStringLiteral("ZelAgent (pit=100,vol=-1)"));
}

} // namespace
