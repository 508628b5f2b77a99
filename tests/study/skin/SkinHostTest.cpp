/*
 * Drives SkinHost end to end against a FakeSkinDialog that records dialog calls and messages and a
 * RecordingSkinCanvas that records drawing, with skin scripts and user.ini written into a
 * temporary SkinTestFolder. The fixture points the settings at that folder's user.ini, a learner
 * name and a glyph image. Each test then writes a Lua skin, loads it with LoadSkin and, through
 * LoadAndApply, runs ApplySkinDesign. The tests compare the ordered call lists, the saved learner
 * values, the paint output, and the errors SkinHost shows or only notes. Before any load, KeyDown
 * returns false, so a skin's hooks run only after LoadSkin.
 */
#include "tests/support/PrintQString.h"
#include "FakeSkinDialog.h"
#include "RecordingSkinCanvas.h"
#include "SkinTestFolder.h"
#include "platform/TextCodec.h"
#include "study/skin/SkinHost.h"
#include "study/skin/SkinMenu.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SkinHostTest : public ::testing::Test
{
protected:
    // Every test starts with the learner named hanako, whose section the tests write into user.ini
    // as [hanako], and with user.ini and a 22 by 1420 glyph bitmap inside the folder.
    SkinHostTest()
    {
        dialog.settings.skinUserFilePath = folder.FilePath(QStringLiteral("user.ini"));
        dialog.settings.learnerName = QStringLiteral("hanako");
        dialog.settings.glyphImagePath = folder.WriteImage(QStringLiteral("glyphs/zpdimage.bmp"), QSize(22, 1420));
    }

    // Writes the script under name, points skinPath at it and loads it. The default test.lua is
    // also the prefix of the learner keys in user.ini, such as test.lua_dlg_width. Messages are
    // cleared first so a test sees only what this load reported. ASSERT_TRUE in a void helper
    // returns only from the helper, so the calling test still goes on after a failed load.
    void Load(const QString &code, const QString &name = QStringLiteral("test.lua"))
    {
        dialog.settings.skinPath = folder.WriteText(name, code);
        dialog.messages.clear();
        ASSERT_TRUE(host.LoadSkin());
    }

    // Clearing calls after Load and before ApplySkinDesign leaves only the calls of applying the
    // design, which the tests compare in full and in order.
    void LoadAndApply(const QString &code)
    {
        Load(code);
        dialog.calls.clear();
        host.ApplySkinDesign();
    }

    // What the skin shows with ZEL.Alert from OnKeyDown, given the dialog's state.
    QString KeyDownAlert()
    {
        // Each call presses F1 with fresh messages. The first message has the form title|text, and
        // section 1 keeps everything after the first bar, so ZEL.Alert|a,b yields a,b.
        dialog.messages.clear();
        host.KeyDown(QStringLiteral("F1"));
        return dialog.messages.value(0).section(u'|', 1);
    }

    SkinTestFolder folder;
    FakeSkinDialog dialog;
    RecordingSkinCanvas canvas;
    // host is built from dialog and canvas, so it is declared after them; members are destroyed in
    // reverse order, so host goes before the objects it was given.
    SkinHost host{dialog, canvas};
};

TEST_F(SkinHostTest, ApplyingTheDesignSizesTheWindowThenRunsOnInitThenSetsTheControlsFonts)
{
    // DlgWidth_n 640.9 ends up as Resize 640x480, so the fractional width is cut down to 640 and
    // not rounded up to 641.
    LoadAndApply(QStringLiteral("DesignName = 'd' DlgWidth_n = 640.9 DlgHeight_n = 480\n"
                                "function OnInit()\n"
                                "  ZEL.CreateFont(0, '11,0,0,0,0,Btn') ZEL.CreateFont(6, '13,0,0,0,0,Desc')\n"
                                "  ZEL.MoveBar(1, 2, 3, 4, 'TransNumber')\n"
                                "end"));
    // The expected list follows the order of applying: layout, then the resize steps with their
    // captions, then the loading captions, then OnInit's MoveBar arriving as Move 1070, and
    // finally the fonts OnInit created, applied to the controls.
    QStringList expected = {QStringLiteral("Layout skin"), QStringLiteral("SetCaption resizing... [1/3]"),
                            QStringLiteral("Resize 640x480"), QStringLiteral("SetCaption resizing... [2/3]")};
    // Twelve Show ... Hide calls, one for each id from 1217 to 1228 inclusive, come between the
    // second and third resize captions.
    for (int id = 1217; id <= 1228; ++id)
        expected << QStringLiteral("Show %1 Hide").arg(id);
    expected << QStringLiteral("SetCaption resizing... [3/3]") << QStringLiteral("Move 1102 0,-100,10,-90")
             << QStringLiteral("Move 1208 0,-100,10,-90") << QStringLiteral("SetCaption applying skin design...")
             << QStringLiteral("SetCaption loading images...") << QStringLiteral("SetCaption loading cmu to ipa mapfile...")
             << QStringLiteral("Move 1070 1,2,3,4") << QStringLiteral("SetCaption window resetting...");
    // Font 0, created in OnInit as '11,0,0,0,0,Btn', reaches the same twelve ids as 11,0,Btn, and
    // font 6 reaches 1101. So the fonts are set only after OnInit has returned.
    for (int id = 1217; id <= 1228; ++id)
        expected << QStringLiteral("Font %1 11,0,Btn").arg(id);
    expected << QStringLiteral("Font 1101 13,0,Desc") << QStringLiteral("RestoreCaption");
    EXPECT_EQ(dialog.calls, expected);
    // Applying the design loads the pronunciation symbols and refreshes the text exactly once
    // each, and the glyph image from the settings lands in canvas image slot 100.
    EXPECT_EQ(dialog.pronunciationSymbolLoads, 1);
    EXPECT_EQ(dialog.textRefreshes, 1);
    EXPECT_EQ(canvas.imagePaths[100], dialog.settings.glyphImagePath);
}

TEST_F(SkinHostTest, TheLearnersSavedSizeWinsWhenBothSidesAreAtLeastOne)
{
    // Each case gives the stored user.ini text, the skin script and the one expected Resize call,
    // or none when it is empty. The learner's size is used only when width and height are both
    // stored and both are at least 1: a stored 0x0 or a width alone falls back to 640x480.
    // DlgMinHeight_n 400 adds down to 400, while 480, equal to the height, adds nothing.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"", "DlgWidth_n = 640 DlgHeight_n = 480", "Resize 640x480"},
        {"test.lua_dlg_width=700\ntest.lua_dlg_height=500\n", "DlgWidth_n = 640 DlgHeight_n = 480", "Resize 700x500"},
        {"test.lua_dlg_width=0\ntest.lua_dlg_height=0\n", "DlgWidth_n = 640 DlgHeight_n = 480", "Resize 640x480"},
        {"test.lua_dlg_width=700\n", "DlgWidth_n = 640 DlgHeight_n = 480", "Resize 640x480"},
        // A skin that names no size leaves the window as it is rather than shrinking it away.
        {"", "DesignName = 'no size'", ""},
        {"test.lua_dlg_width=700\ntest.lua_dlg_height=500\n", "DesignName = 'no size'", "Resize 700x500"},
        // A skin that lays itself out lower may be lowered, whichever size it gets.
        {"", "DlgWidth_n = 640 DlgHeight_n = 480 DlgMinHeight_n = 400", "Resize 640x480 down to 400"},
        {"test.lua_dlg_width=700\ntest.lua_dlg_height=500\n", "DlgWidth_n = 640 DlgHeight_n = 480 DlgMinHeight_n = 400",
         "Resize 700x500 down to 400"},
        {"", "DlgWidth_n = 640 DlgHeight_n = 480 DlgMinHeight_n = 480", "Resize 640x480"},
    };
    // The fixture is shared by all cases, so user.ini is rewritten each time, and LoadAndApply
    // drops the calls of the previous case.
    for (const auto &[stored, skin, expected] : cases) {
        folder.WriteText(QStringLiteral("user.ini"), QStringLiteral("[hanako]\n") + QString::fromUtf8(stored));
        LoadAndApply(QString::fromUtf8(skin));
        // An empty expected string means no Resize at all, so the list is empty rather than
        // holding one empty entry.
        const QStringList resizes = *expected ? QStringList{QString::fromUtf8(expected)} : QStringList();
        EXPECT_EQ(dialog.Calls(QStringLiteral("Resize")), resizes) << stored << skin;
    }
}

TEST_F(SkinHostTest, ASkinWhoseScriptFailedLeavesThePlainLayoutAndRunsNothing)
{
    // The hooks are defined before the top-level error, yet none of them may run once the script
    // has failed.
    LoadAndApply(QStringLiteral("DesignName = 'd' DlgWidth_n = 640 DlgHeight_n = 480\n"
                                "function OnInit() ZEL.MoveBar(1, 2, 3, 4, 'TransNumber') end\n"
                                "function OnUpdate() ZEL.FillRect(0, 0, 5, 5, 'ff0000') end\n"
                                "function OnKeyDown() return 1 end\n"
                                "error('half-way')\n"));
    EXPECT_FALSE(host.ScriptRan());
    EXPECT_EQ(dialog.calls, QStringList{QStringLiteral("Layout plain")});
    // Canvas calls are cleared just before Paint, AnimationStep and KeyDown, so the empty list
    // shows that a failed skin draws nothing, not even a background.
    canvas.calls.clear();
    host.Paint();
    host.AnimationStep();
    EXPECT_FALSE(host.KeyDown(QStringLiteral("F1")));
    EXPECT_EQ(canvas.calls, QStringList());

    // A later good load on the same host lays out as a skin again, so the failed state does not
    // carry over.
    LoadAndApply(QStringLiteral("DesignName = 'd'"));
    EXPECT_TRUE(host.ScriptRan());
    EXPECT_EQ(dialog.calls.value(0), QStringLiteral("Layout skin"));
}

TEST_F(SkinHostTest, BackgroundColourComesFromTheLearnerThenTheSkinThenTheOption)
{
    // Cases are the stored colour, the skin's BackgroundColor, the OS-default option, the expected
    // fill and whether controls get painted backgrounds. The learner's bgclr wins even when the
    // skin names a colour. The skin's colour wins even with the OS-default option set. With
    // neither, backgroundColorRef 0x00112233 is painted as 332211, its bytes reversed. Only the
    // case that falls back to the option while the OS default is on stops
    // PaintsControlBackgrounds.
    const std::tuple<const char *, const char *, bool, const char *, bool> cases[] = {
        {"test.lua_bgclr=112233\n", "'445566'", false, "112233", true},
        {"", "'445566'", true, "445566", true},
        {"", "''", false, "332211", true},
        {"", "''", true, "332211", false},
    };
    dialog.settings.backgroundColorRef = 0x00112233;
    for (const auto &[stored, skinColor, osDefault, expected, paintsControls] : cases) {
        folder.WriteText(QStringLiteral("user.ini"), QStringLiteral("[hanako]\n") + QString::fromUtf8(stored));
        dialog.settings.useOsDefaultBackgroundColor = osDefault;
        LoadAndApply(QStringLiteral("BackgroundColor = %1").arg(QLatin1String(skinColor)));
        canvas.Clear();
        host.Paint();
        // The first canvas call fills the dialog's client area, 640x480 here, with the chosen
        // colour.
        EXPECT_EQ(canvas.calls.value(0), QStringLiteral("FillRect 0,0,640,480 ") + QLatin1String(expected));
        EXPECT_EQ(host.PaintsControlBackgrounds(), paintsControls);
    }
}

TEST_F(SkinHostTest, BackgroundPictureIsStretchedOverTheClientArea)
{
    folder.WriteImage(QStringLiteral("back.bmp"), QSize(100, 50));
    // The 100x50 bitmap in slot 101 is drawn from its whole source rectangle onto the whole client
    // area, as the second canvas call after the fill. Once clientSize is 100x50, the target
    // follows it.
    LoadAndApply(QStringLiteral("BackgroundImageFile = 'back.bmp'"));
    canvas.Clear();
    host.Paint();
    EXPECT_EQ(canvas.calls.value(1), QStringLiteral("Image 101 0,0,100,50 -> 0,0,640,480"));

    dialog.clientSize = QSize(100, 50);
    canvas.Clear();
    host.Paint();
    EXPECT_EQ(canvas.calls.value(1), QStringLiteral("Image 101 0,0,100,50 -> 0,0,100,50"));
}

TEST_F(SkinHostTest, TheLearnersPictureMayLieAnywhereTheSkinsOnlyInItsFolder)
{
    SkinTestFolder elsewhere;
    // A picture stored for the learner may sit in another folder and still loads into slot 101.
    const QString own = elsewhere.WriteImage(QStringLiteral("mine.bmp"), QSize(8, 8));
    elsewhere.WriteImage(QStringLiteral("outside.bmp"), QSize(8, 8));
    folder.WriteText(QStringLiteral("user.ini"), QStringLiteral("[hanako]\ntest.lua_bgimage=") + own + u'\n');
    LoadAndApply(QStringLiteral("BackgroundImageFile = 'back.bmp'"));
    EXPECT_EQ(canvas.imagePaths[101], own);

    // user.ini is emptied so that no learner picture overrides the skin's own path any more.
    folder.WriteText(QStringLiteral("user.ini"), QString());
    // A path relative to the skin folder that leads out of it to the other folder's bitmap.
    const QString outside = QDir(folder.Path()).relativeFilePath(elsewhere.FilePath(QStringLiteral("outside.bmp")));
    LoadAndApply(QStringLiteral("BackgroundImageFile = '%1'").arg(outside));
    // An empty QSize means slot 101 holds nothing, so the skin's path leading outside its folder
    // was refused.
    EXPECT_EQ(canvas.ImageSize(101), QSize()) << outside.toStdString();
}

TEST_F(SkinHostTest, AMissingSkinFileAsksForAnother)
{
    // A skin path that does not exist makes LoadSkin fail, shows exactly one message under the
    // ZEL7 title, and asks the dialog for another skin file once.
    dialog.settings.skinPath = folder.FilePath(QStringLiteral("gone.lua"));
    EXPECT_FALSE(host.LoadSkin());
    EXPECT_EQ(dialog.messages,
              QStringList{QStringLiteral("ZEL7|スキンファイルが見つかりませんでした。次のダイアログから選択してください。")});
    EXPECT_EQ(dialog.askedForSkinFile, 1);
}

TEST_F(SkinHostTest, AnErrorWhileTheFileRunsIsShownOnce)
{
    // The error is shown once, with the chunk name and line as Lua gives them. A global set before
    // the error still reaches Design, so a file that stopped half-way keeps what it had already
    // set.
    Load(QStringLiteral("DesignName = 'd'\nerror('boom')\n"));
    EXPECT_EQ(dialog.messages, QStringList{QStringLiteral("ZEL-Lua|test.lua:2: boom")});
    EXPECT_EQ(host.Design().designName, QStringLiteral("d"));
}

TEST_F(SkinHostTest, PaintingErrorsAreShownOnceAndAfterThePaint)
{
    Load(QStringLiteral("DesignName = 'd'"));
    // Two paints of a skin without OnUpdate report nothing in either message list.
    host.Paint();
    host.Paint();
    EXPECT_EQ(dialog.messages, QStringList());
    EXPECT_EQ(dialog.laterMessages, QStringList()) << "a skin without OnUpdate is no error";

    // error('bad', 0) raises without a position, so the reported text is just bad. The Alert is
    // shown on every paint, but the error only on the first, so an OnUpdate error is reported once
    // per loaded skin.
    Load(QStringLiteral("function OnUpdate() ZEL.Alert('hi') error('bad', 0) end"));
    host.Paint();
    host.Paint();
    // Messages raised while painting go to laterMessages, not messages, so no box opens in the
    // middle of a paint.
    EXPECT_EQ(dialog.messages, QStringList()) << "no box opens inside painting";
    EXPECT_EQ(dialog.laterMessages, (QStringList{QStringLiteral("ZEL.Alert|hi"), QStringLiteral("ScriptError|bad"),
                                                 QStringLiteral("ZEL.Alert|hi")}));

    dialog.laterMessages.clear();
    // ReloadSkin clears the note that the error was shown, so the first paint afterwards reports
    // it again.
    host.ReloadSkin();
    host.Paint();
    EXPECT_EQ(dialog.laterMessages, (QStringList{QStringLiteral("ZEL.Alert|hi"), QStringLiteral("ScriptError|bad")}))
        << "a reloaded skin may report again";
}

TEST_F(SkinHostTest, ErrorsOfOnInitOnTimerAndOnKeyDownAreOnlyNoted)
{
    // Errors from these three hooks open no box. IgnoredErrors collects them as hook: message, and
    // two AnimationStep calls leave a single OnTimer entry.
    LoadAndApply(QStringLiteral("function OnInit() error('init', 0) end\n"
                                "function OnTimer() error('timer', 0) end\n"
                                "function OnKeyDown() error('key', 0) end"));
    host.AnimationStep();
    host.AnimationStep();
    EXPECT_FALSE(host.KeyDown(QStringLiteral("F5")));
    EXPECT_EQ(dialog.messages, QStringList());
    EXPECT_EQ(host.IgnoredErrors(), (QStringList{QStringLiteral("OnInit: init"), QStringLiteral("OnTimer: timer"),
                                                 QStringLiteral("OnKeyDown: key")}));
}

TEST_F(SkinHostTest, OnKeyDownConsumesAKeyByAResultAboveZero)
{
    // Without a loaded skin, KeyDown returns false. After a load, a result of 1 consumes the key
    // and 0 does not, and a skin without OnKeyDown consumes nothing.
    EXPECT_FALSE(host.KeyDown(QStringLiteral("F5"))) << "no skin yet";
    Load(QStringLiteral("function OnKeyDown(key) if key == 'SPACE' then return 1 end return 0 end"));
    EXPECT_TRUE(host.KeyDown(QStringLiteral("SPACE")));
    EXPECT_FALSE(host.KeyDown(QStringLiteral("A")));
    Load(QStringLiteral("DesignName = 'no keys'"));
    EXPECT_FALSE(host.KeyDown(QStringLiteral("SPACE")));
}

TEST_F(SkinHostTest, TheFieldsOfZelFollowTheDialogsState)
{
    // The script joins the ZEL fields with commas in a fixed order and alerts them, so one string
    // shows how every field maps from the dialog state.
    Load(QStringLiteral("function OnKeyDown()\n"
                        "  local c = {} for i = 1, 5 do c[i] = tostring(ZEL.corrected[i]) end\n"
                        "  ZEL.Alert(table.concat({ZEL.tstate, ZEL.astate, ZEL.mode, tostring(ZEL.mode_input),\n"
                        "    tostring(ZEL.mode_select), table.concat(c, ' '), tostring(ZEL.show_pronounce),\n"
                        "    tostring(ZEL.use_default_pronounce), tostring(ZEL.display_banner), ZEL.speak_state,\n"
                        "    ZEL.progress_sec, ZEL.n_correct_first, ZEL.n_mistake_first, ZEL.n_correct_re,\n"
                        "    ZEL.n_mistake_re, ZEL.n_correct_re2, ZEL.n_mistake_re2, ZEL.n_correct_all,\n"
                        "    ZEL.n_mistake_all, ZEL.n_correct_now, ZEL.n_mistake_now, ZEL.n_remain_now,\n"
                        "    ZEL.n_remain_first, ZEL.n_mistake_remain, tostring(ZEL.show_hint),\n"
                        "    tostring(ZEL.limitprogressbar_show), ZEL.limitprogressbar_range,\n"
                        "    ZEL.limitprogressbar_pos}, ','))\n"
                        "end"));
    SkinDialogState &s = dialog.state;
    s.step = SkinDialogState::Reply;
    s.round = SkinDialogState::ReviewRound;
    s.mode = 2;
    s.answers = {QStringLiteral("a"), QStringLiteral("b")};
    s.corrected = {true, false};
    s.showPronounce = true;
    s.showPronounceByImage = true;
    s.banner = QStringLiteral("発音記号を割り当てました");
    s.voice = SkinDialogState::Voice::Speech5;
    s.answerMsec = 61500;
    s.correctFirst = 1, s.mistakeFirst = 2, s.correctReview = 3, s.mistakeReview = 4, s.correctReview2 = 5;
    s.mistakeReview2 = 6, s.correctAll = 7, s.mistakeAll = 8, s.correctNow = 9, s.mistakeNow = 10;
    s.remainNow = 11, s.remainFirst = 12, s.mistakeRemain = 13;
    s.showHint = true;
    s.limitBarShown = true;
    s.limitBarPosition = 250;
    // Reply gives reply, ReviewRound gives rereply, and mode 2 gives ej, with mode_input true and
    // mode_select false. Each entry of ZEL.corrected prints as 1 or 0 and covers only the two
    // answers, so entries 3 to 5 are nil. answerMsec 61500 arrives unchanged as progress_sec.
    // limitprogressbar_range is 1000 although the test never sets it.
    EXPECT_EQ(KeyDownAlert(), QStringLiteral("reply,rereply,ej,true,false,1 0 nil nil nil,true,true,true,Speech5,61500,"
                                             "1,2,3,4,5,6,7,8,9,10,11,12,13,true,true,1000,250"));

    const std::tuple<int, int, int, const char *> rounds[] = {
        {SkinDialogState::Init, SkinDialogState::SecondReviewRound, 0, "init,init,je,true,false"},
        {SkinDialogState::WaitFlash, SkinDialogState::SecondReviewRound, 1, "wait_flash,rereply2,ej4,false,true"},
        {SkinDialogState::WaitNextTrigger, SkinDialogState::FirstRound, 6, "wait_nexttrigger,firstreply,dictation,false,false"},
        {SkinDialogState::End, SkinDialogState::FirstRound, 3, "end,end,je4,false,true"},
        {SkinDialogState::Reinput, SkinDialogState::FirstRound, 4, "reinput,firstreply,speedreply,true,false"},
        {SkinDialogState::WaitDisplayAnswer, SkinDialogState::FirstRound, 5, "wait_displayanswer,firstreply,card,false,false"},
    };
    // Only fields 0 to 4 are compared: tstate, astate, mode, mode_input and mode_select. The Init
    // and End steps set astate to init and end whatever the round is.
    for (const auto &[step, round, mode, expected] : rounds) {
        s.step = step;
        s.round = round;
        s.mode = mode;
        EXPECT_EQ(KeyDownAlert().section(u',', 0, 4), QLatin1String(expected));
    }
    s.pronunciationText = QStringLiteral("x");
    s.banner.clear();
    s.answers.clear();
    // Once the answers are cleared, all five corrected entries are nil even though corrected still
    // holds two values. A pronunciationText turns use_default_pronounce off, and an empty banner
    // turns display_banner off.
    EXPECT_EQ(KeyDownAlert().section(u',', 5, 8), QStringLiteral("nil nil nil nil nil,true,false,false"));
}

TEST_F(SkinHostTest, TheAnimationCallsOnTimerAndShowsWhatItDrew)
{
    // Each OnTimer call widens the rectangle by one, so the third call draws 0,0,3,1.
    Load(QStringLiteral("steps = 0\nfunction OnTimer() steps = steps + 1 ZEL.FillRect(0, 0, steps, 1, 'ff0000') end"));
    host.StartAnimation();
    // StartAnimation runs OnTimer from a real timer, so the test waits up to 2000 ms for three
    // presents instead of calling AnimationStep.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.presented >= 3; }, 2000));
    host.StopAnimation();
    EXPECT_FALSE(host.IsAnimating());
    EXPECT_TRUE(canvas.calls.contains(QStringLiteral("FillRect 0,0,3,1 ff0000")));

    // The present count is taken after stopping, so the AnimationStep of a skin without OnTimer
    // can be seen to add none.
    const int presented = dialog.presented;
    Load(QStringLiteral("DesignName = 'still'"));
    host.AnimationStep();
    EXPECT_EQ(dialog.presented, presented) << "without OnTimer nothing is drawn and nothing reported";
    EXPECT_EQ(dialog.messages, QStringList());
}

TEST_F(SkinHostTest, AnAnimationThatRunsAwayIsStopped)
{
    // OnTimer never returns: the step is cut off and the animation switched off, but the skin
    // stays loaded and OnKeyDown still answers.
    Load(QStringLiteral("function OnTimer() while true do end end\nfunction OnKeyDown() return 1 end"));
    host.StartAnimation();
    host.AnimationStep();
    EXPECT_FALSE(host.IsAnimating());
    EXPECT_TRUE(host.KeyDown(QStringLiteral("F1"))) << "the skin itself goes on";
}

// Scripts that try to keep the study window for themselves, each run from a key press: each
// is stopped with its message, the skin answers the next key, and no file is touched.
TEST_F(SkinHostTest, EveryHostileScriptIsStoppedAndTheSkinGoesOn)
{
    // tooLong is the message the tests expect when the host cuts a run short.
    const QString tooLong = QStringLiteral("スクリプトの実行が長すぎるため中断しました");
    // Besides plain loops, the endless work hides in pcall, xpcall handlers, coroutines, tail
    // calls, garbage collection and patterns built to backtrack heavily over 5000 characters; each
    // must end with tooLong. Some are refused sooner with their own message: newproxy is absent,
    // collectgarbage('stop') is an invalid option, 2^40 repeats hit the memory limit, and 300
    // optional items exceed the pattern bound.
    const std::pair<const char *, QString> scripts[] = {
        {"while true do end", tooLong},
        {"while true do pcall(function() while true do end end) end", tooLong},
        {"local f = coroutine.wrap(function() while true do end end) f()", tooLong},
        {"local function f() return f() end f()", tooLong},
        {"while true do string.rep('', 2^31 - 1) end", tooLong},
        {"string.find(string.rep('a', 5000), string.rep('a*', 30) .. 'b')", tooLong},
        {"string.gsub(string.rep('a', 5000), string.rep('a-', 30) .. 'b', '')", tooLong},
        {"for w in string.gmatch(string.rep('a', 200), string.rep('a?', 40) .. string.rep('a', 40) .. 'b') do end",
         tooLong},
        {"local s = string.rep('a', 5000) s:match(string.rep('(a*)', 30) .. 'b')", tooLong},
        {"local p = newproxy(true) getmetatable(p).__gc = function() while true do end end p = nil "
         "collectgarbage()",
         QStringLiteral("attempt to call global 'newproxy'")},
        {"collectgarbage('stop')", QStringLiteral("invalid option 'stop'")},
        {"xpcall(function() while true do end end, function() while true do end end)", tooLong},
        {"while true do xpcall(function() while true do end end, function(e) return e end) end", tooLong},
        {"while true do collectgarbage() end", tooLong},
        {"local s = string.rep('x', 2^20) while true do s:upper() end", tooLong},
        {"string.rep('x', 2^40)", QStringLiteral("not enough memory")},
        {"string.find(string.rep('a', 300), string.rep('a?', 300))", QStringLiteral("pattern too complex")},
    };
    for (const auto &[script, message] : scripts) {
        // F1 runs the hostile code. Any key that gets past the if alerts alive and returns 1, so
        // the next key shows whether the skin still works.
        Load(QStringLiteral("function OnKeyDown(key)\n"
                            "  if key == 'F1' then %1 end\n"
                            "  ZEL.Alert('alive') return 1\n"
                            "end")
                 .arg(QString::fromUtf8(script)));
        // The folder listing taken before the run is compared after it, so no script created,
        // removed or renamed a file there.
        const QStringList files = QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        host.KeyDown(QStringLiteral("F1"));
        // Exactly one ignored error is expected per case, so Load must start IgnoredErrors afresh
        // for each skin.
        ASSERT_EQ(host.IgnoredErrors().size(), 1) << script;
        EXPECT_TRUE(host.IgnoredErrors()[0].contains(message))
            << script << " gave " << host.IgnoredErrors()[0].toStdString();
        dialog.messages.clear();
        EXPECT_TRUE(host.KeyDown(QStringLiteral("F2"))) << script;
        EXPECT_EQ(dialog.messages, QStringList{QStringLiteral("ZEL.Alert|alive")}) << script;
        EXPECT_EQ(QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files) << script;
    }
}

TEST_F(SkinHostTest, AReloadAskedForInsideTheScriptWaitsUntilItHasReturned)
{
    // OnKeyDown draws a rectangle ticks + 1 wide, so its width shows whether OnTimer ran while the
    // script was still inside OnKeyDown.
    LoadAndApply(QStringLiteral("DlgWidth_n = 640 DlgHeight_n = 480 ticks = 0\nfunction OnTimer() ticks = ticks + 1 end\n"
                                "function OnKeyDown() ZEL.Alert('a') ZEL.FillRect(0, 0, ticks + 1, 1, 'ffffff') return 1 end"));
    // whileMessageShown runs while the Alert box opened by OnKeyDown is still up, which is where
    // the timer step and the reload request arrive.
    dialog.whileMessageShown = [&] {
        // The hook clears itself first, so it acts on this one message only.
        dialog.whileMessageShown = nullptr;
        host.AnimationStep(); // the timer fires while the box is open
        host.ReloadSkin();    // F5 pressed while the box is open
        EXPECT_EQ(dialog.Calls(QStringLiteral("Resize")), QStringList()) << "not yet";
    };
    canvas.Clear();
    dialog.calls.clear();
    EXPECT_TRUE(host.KeyDown(QStringLiteral("F1")));
    // A width of 1 means ticks was still 0: the AnimationStep inside the box did not run OnTimer.
    EXPECT_TRUE(canvas.calls.contains(QStringLiteral("FillRect 0,0,1,1 ffffff")))
        << "the script carried on in its own state, and OnTimer did not run inside it";
    // The reload asked for inside the box was carried out once, after KeyDown returned, and it
    // brought exactly one Resize.
    EXPECT_EQ(dialog.Calls(QStringLiteral("Resize")).size(), 1) << "reloaded once the script returned";
}

TEST_F(SkinHostTest, ASkinWrittenInTheWindowsCodePageReachesTheScriptAsUnicode)
{
    const QString code = QStringLiteral("DesignName = '和風'\nfunction OnUpdate() ZEL.DrawText(0, 0, 'こんにちは', 0, '000000') end");
    // The file is written as CP932 bytes. The host decodes it, so both the global DesignName and
    // the string drawn in OnUpdate arrive as the same Unicode text.
    dialog.settings.skinPath = folder.Write(QStringLiteral("cp932.lua"), TextCodec::EncodeCp932(code));
    ASSERT_TRUE(host.LoadSkin());
    EXPECT_EQ(host.Design().designName, QStringLiteral("和風"));
    canvas.Clear();
    host.Paint();
    EXPECT_EQ(canvas.calls.value(1), QStringLiteral("TextAt 0,0 - 000000 こんにちは"));
}

TEST_F(SkinHostTest, TheDialogSizeIsSavedForTheLearnerAndTheSkin)
{
    // SaveUserVars stores the given 700x520 size and the Ink colour under the learner and the
    // skin's file name.
    LoadAndApply(QStringLiteral("DlgWidth_n = 640 DlgHeight_n = 480 ZEL.LoadUserVar('Ink', 'color', '000000')"));
    host.UserVars().colorValues.insert(QStringLiteral("Ink"), QStringLiteral("123456"));
    ASSERT_TRUE(host.SaveUserVars(QSize(700, 520)));

    LoadAndApply(QStringLiteral("DlgWidth_n = 640 DlgHeight_n = 480 ZEL.LoadUserVar('Ink', 'color', '000000')"));
    // The reload uses the stored 700x520 over the skin's 640x480, and LoadUserVar returns 123456
    // in place of its default 000000.
    EXPECT_EQ(dialog.Calls(QStringLiteral("Resize")), QStringList{QStringLiteral("Resize 700x520")});
    EXPECT_EQ(host.UserVars().colorValues.value(QStringLiteral("Ink")), QStringLiteral("123456"));

    // Another learner, taro, has no saved values, so the skin's own size is used.
    dialog.settings.learnerName = QStringLiteral("taro");
    LoadAndApply(QStringLiteral("DlgWidth_n = 640 DlgHeight_n = 480"));
    EXPECT_EQ(dialog.Calls(QStringLiteral("Resize")), QStringList{QStringLiteral("Resize 640x480")});
}

TEST_F(SkinHostTest, TheSkinMenuListsTheFoldersSkinsByFileName)
{
    // Only .lua files that set DesignName count: plain.lua has none and notes.txt has the wrong
    // extension.
    folder.WriteText(QStringLiteral("b.lua"), QStringLiteral("DesignName = 'Bravo'"));
    folder.WriteText(QStringLiteral("a.lua"), QStringLiteral("DesignName = 'Alpha'"));
    folder.WriteText(QStringLiteral("plain.lua"), QStringLiteral("x = 1"));
    folder.WriteText(QStringLiteral("notes.txt"), QStringLiteral("DesignName = 'no'"));
    // Entries follow the file names, a.lua before b.lua, and are labelled &index: DesignName.
    // Commands count up from 256, so 257 maps back to b.lua and 258, past the end, to an empty
    // path.
    const QList<SkinMenu::Entry> entries = SkinMenu::List(folder.FilePath(QStringLiteral("b.lua")), dialog);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].label, QStringLiteral("&0: Alpha"));
    EXPECT_EQ(entries[0].command, 256);
    EXPECT_EQ(entries[1].label, QStringLiteral("&1: Bravo"));
    EXPECT_EQ(SkinMenu::PathOfCommand(entries, 257), folder.FilePath(QStringLiteral("b.lua")));
    EXPECT_EQ(SkinMenu::PathOfCommand(entries, 258), QString());

    // IsSkinFile uses the same DesignName rule, and it reports a rejected file under the ZEL7
    // title.
    EXPECT_TRUE(SkinMenu::IsSkinFile(folder.FilePath(QStringLiteral("a.lua")), dialog));
    EXPECT_FALSE(SkinMenu::IsSkinFile(folder.FilePath(QStringLiteral("plain.lua")), dialog));
    EXPECT_EQ(dialog.messages, QStringList{QStringLiteral("ZEL7|スキンファイルではありません")});
}

} // namespace
