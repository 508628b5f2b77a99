/*
 * Drives the ZEL functions a skin script calls, through a SkinHost whose dialog is a
 * FakeSkinDialog and whose canvas is a RecordingSkinCanvas, with a fresh SkinTestFolder in each
 * test. Load writes the code after a DesignName line into test.lua and loads it, so top-level code
 * runs during the load and its errors land in dialog.messages. Draw wraps the code in OnUpdate,
 * repaints and drops the first canvas call, the background. Errors raised while painting go to
 * laterMessages under the caption ScriptError. Expected strings follow the notation of the two
 * recorders.
 */
#include "tests/support/PrintQString.h"
#include "FakeSkinDialog.h"
#include "RecordingSkinCanvas.h"
#include "SkinTestFolder.h"
#include "study/skin/SkinHost.h"

#include <gtest/gtest.h>

namespace {

// The functions of the table ZEL, called by a skin loaded into a host whose dialog and
// canvas write down what is done to them.
class SkinApiTest : public ::testing::Test
{
protected:
    // The learner name picks the ini section LoadUserVar reads; the user file lives in the test's
    // folder.
    SkinApiTest()
    {
        dialog.settings.skinUserFilePath = folder.FilePath(QStringLiteral("user.ini"));
        dialog.settings.learnerName = QStringLiteral("hanako");
    }

    // Loads a skin whose file runs the code.
    void Load(const QString &code)
    {
        // Every test skin gets a DesignName line before its code.
        dialog.settings.skinPath =
            folder.WriteText(QStringLiteral("test.lua"), QStringLiteral("DesignName = \"test\"\n") + code);
        // Cleared so the messages of this load start the list, which ErrorOf and Messages rely on.
        dialog.messages.clear();
        // A failed assertion here returns from Load only; the calling test goes on.
        ASSERT_TRUE(host.LoadSkin());
    }

    // The canvas calls of a repaint whose OnUpdate runs the code, after the background.
    QStringList Draw(const QString &code)
    {
        Load(QStringLiteral("function OnUpdate()\n") + code + QStringLiteral("\nend\n"));
        canvas.Clear();
        host.Paint();
        EXPECT_EQ(dialog.laterMessages, QStringList());
        // Drops the first call, the background drawn before OnUpdate; the empty laterMessages
        // check catches a script error during the paint.
        return canvas.calls.mid(1);
    }

    // The texts the code shows with ZEL.Alert, and the other messages after them.
    QStringList Messages(const QString &code)
    {
        Load(code);
        return dialog.messages;
    }

    // The first message the code brings up: the error of a call.
    QString ErrorOf(const QString &code) { return Messages(code).value(0); }

    SkinTestFolder folder;
    FakeSkinDialog dialog;
    RecordingSkinCanvas canvas;
    SkinHost host{dialog, canvas};
};

TEST_F(SkinApiTest, EveryFunctionRefusesArgumentsThatDoNotFit)
{
    // Each pair is a call whose arguments are wrong in count or type and the function name the
    // error must carry; DrawLine with four arguments, for instance, lacks its colour.
    const std::pair<const char *, const char *> cases[] = {
        {"ZEL.GetScriptFolderPath(1)", "GetScriptFolderPath"},
        {"ZEL.GetTickCount(1)", "GetTickCount"},
        {"ZEL.GetWindowSize(1)", "GetWindowSize"},
        {"ZEL.DoFile()", "DoFile"},
        {"ZEL.DrawLine(1, 2, 3, 4)", "DrawLine"},
        {"ZEL.DrawLine(1, 2, 3, 'x', '000000')", "DrawLine"},
        {"ZEL.DrawLine({}, 2, 3, 4, '000000')", "DrawLine"},
        {"ZEL.DrawBorder(1, 2, 3, 4)", "DrawBorder"},
        {"ZEL.FillRect(1, 2, 3, 4, '000000', 6)", "FillRect"},
        {"ZEL.DrawString(1, 2, 3, 4, 'a', 'Left', 0)", "DrawString"},
        {"ZEL.DrawString(1, 2, 3, 4, 'a', 'Left', 'x', '000000')", "DrawString"},
        {"ZEL.DrawText(1, 2, 'a', 0)", "DrawText"},
        {"ZEL.DrawImage(0, 0, 0, 1, 1, 0, 0, 1)", "DrawImage"},
        {"ZEL.MoveEdit(1, 2, 3, 4)", "MoveEdit"},
        {"ZEL.MoveEdit(1, 2, 3, 4, 'Question', 'big')", "MoveEdit"},
        {"ZEL.MoveEdit(1, 2, 3, 4, 'Question', 5, '000000', 'ffffff', 1)", "MoveEdit"},
        {"ZEL.MoveButton(1, 2, 3, 4, 'ok', 'OK')", "MoveButton"},
        {"ZEL.MoveBar(1, 2, 3, 4)", "MoveBar"},
        {"ZEL.LoadImageFile(1)", "LoadImageFile"},
        {"ZEL.LoadImageFile(-1, 'a.bmp')", "LoadImageFile"},
        {"ZEL.CreateFont('x', '12,0,0,0,0,A')", "CreateFont"},
        {"ZEL.CreateFont(-1, '12,0,0,0,0,A')", "CreateFont"},
        {"ZEL.LoadUserVar('a', 'color')", "LoadUserVar"},
        {"ZEL.Speak(1)", "Speak"},
        {"ZEL.QVoiceSpeak(1)", "QVoiceSpeak"},
        {"ZEL.IsShiftKeyDown(1)", "IsShiftKeyDown"},
        {"ZEL.IsControlKeyDown(1)", "IsControlKeyDown"},
    };
    for (const auto &[call, function] : cases) {
        // The error is "ZEL-Lua|" followed by the function name, " : " and the fixed
        // argument-error text.
        const QString expected = QStringLiteral("ZEL-Lua|") + QString::fromUtf8(function) + QStringLiteral(" : 引数エラー");
        EXPECT_EQ(ErrorOf(QString::fromUtf8(call)), expected) << call;
    }
    EXPECT_EQ(ErrorOf(QStringLiteral("ZEL.Alert()")), QStringLiteral("ZEL-Lua|スクリプトでエラーが発生しました"))
        << "Alert's error has no message of its own";
}

TEST_F(SkinApiTest, AnArgumentErrorEndsTheScriptFunctionAndNothingIsDrawn)
{
    // The FillRect call lacks its colour, so it raises an error and Alert('after') is never
    // reached.
    Load(QStringLiteral("function OnUpdate()\n ZEL.FillRect(1, 2, 3, 4)\n ZEL.Alert('after')\nend\n"));
    canvas.Clear();
    host.Paint();
    EXPECT_EQ(canvas.calls.size(), 1) << "the background only";
    EXPECT_EQ(dialog.laterMessages, QStringList{QStringLiteral("ScriptError|FillRect : 引数エラー")});
}

TEST_F(SkinApiTest, LinesBordersAndFills)
{
    EXPECT_EQ(Draw(QStringLiteral("ZEL.DrawLine(1, 2, 30, 40, 'ff0000')")),
              QStringList{QStringLiteral("Polyline 1,2 30,40 ff0000")});
    // A border is a closed polyline from (left,top) down to (left,bottom), across to
    // (right,bottom), up to (right,top) and back to the start; the colour comes out in lower case.
    EXPECT_EQ(Draw(QStringLiteral("ZEL.DrawBorder(10, 20, 30, 40, '00Ff00')")),
              QStringList{QStringLiteral("Polyline 10,20 10,40 30,40 30,20 10,20 00ff00")});
    EXPECT_EQ(Draw(QStringLiteral("ZEL.FillRect(1.9, '2', -3.7, 4, 'zz')")),
              QStringList{QStringLiteral("FillRect 1,2,-3,4 000000")})
        << "numbers truncated toward zero, numeric texts taken, unreadable colour black";
}

TEST_F(SkinApiTest, StringsAndTextsExpandPlaceholdersInTheirFontAndColour)
{
    dialog.state.points = 1200;
    dialog.state.title = QStringLiteral("こんにちは");
    // %nPoint% is replaced by the points, 1200; font slot 3 is empty, so the font logs as "-".
    EXPECT_EQ(Draw(QStringLiteral("ZEL.DrawString(0, 0, 100, 20, '得点%nPoint%', 'Center', 3, '0000ff')")),
              QStringList{QStringLiteral("Text 0,0,100,20 Center - 0000ff 得点1200")})
        << "an empty font slot draws in the dialog's font";
    // The unknown alignment 'middle' falls back to Left, and slot 25, beyond the font slots, draws
    // with "-".
    EXPECT_EQ(Draw(QStringLiteral("ZEL.CreateFont(3, '12,1,0,0,0,Face')\n"
                                  "ZEL.DrawString(0, 0, 100, 20, 'x', 'Right', 3, '000000')\n"
                                  "ZEL.DrawString(0, 0, 100, 20, 'x', 'middle', 3, '000000')\n"
                                  "ZEL.DrawString(0, 0, 100, 20, 'x', 'Left', 25, '000000')")),
              (QStringList{QStringLiteral("Text 0,0,100,20 Right font 12,1,Face 000000 x"),
                           QStringLiteral("Text 0,0,100,20 Left font 12,1,Face 000000 x"),
                           QStringLiteral("Text 0,0,100,20 Left - 000000 x")}));
    EXPECT_EQ(Draw(QStringLiteral("ZEL.DrawText(5, 6, '%strTitle%', 0, '123456')")),
              QStringList{QStringLiteral("TextAt 5,6 - 123456 こんにちは")});
}

TEST_F(SkinApiTest, ImagesAreCopiedFromLoadedSlotsOnly)
{
    // The file name is relative to the skin's folder, where test.lua is written.
    folder.WriteImage(QStringLiteral("pic.bmp"), QSize(10, 10));
    EXPECT_EQ(Draw(QStringLiteral("ZEL.LoadImageFile(2, 'pic.bmp')\n"
                                  "ZEL.DrawImage(2, 0, 0, 10, 10, 20, 20, 40, 40)")),
              QStringList{QStringLiteral("Image 2 0,0,10,10 -> 20,20,40,40")});
    // An unloaded slot (4) and out-of-range slots (25, -1) all give the not-loaded message with
    // the number as written.
    for (const char *image : {"4", "25", "-1"}) {
        EXPECT_EQ(ErrorOf(QStringLiteral("ZEL.DrawImage(%1, 0, 0, 1, 1, 0, 0, 1, 1)").arg(QLatin1String(image))),
                  QStringLiteral("ZEL-Lua|DrawImage : 画像ファイル %1 が読み込まれていません").arg(QLatin1String(image)));
    }
}

TEST_F(SkinApiTest, ImageHundredDrawsThePronunciationGlyphsAtTheirWidths)
{
    dialog.state.showPronounce = true;
    dialog.state.showPronounceByImage = true;
    // Codes 0, 35 and 70 are drawn with source rows 20n to 20n+20; 200 is outside 0..70 and
    // skipped. Only the target's left and top (30,40) are used, and each glyph moves x right by
    // its width: 30 to 42 to 44 to 53.
    dialog.state.pronunciationCodes = {0, 35, 200, 70};
    const QString draw = QStringLiteral("ZEL.DrawImage(100, 7, 7, 7, 7, 30, 40, 0, 0)");
    EXPECT_EQ(Draw(draw), (QStringList{QStringLiteral("Image 100 0,0,12,20 -> 30,40,42,60"),
                                       QStringLiteral("Image 100 0,700,2,720 -> 42,40,44,60"),
                                       QStringLiteral("Image 100 0,1400,9,1420 -> 44,40,53,60")}))
        << "glyph n at y = 20 n; codes outside 0..70 skipped";

    // A non-empty pronunciation text suppresses the glyphs, and turning showPronounceByImage off
    // draws nothing as well.
    dialog.state.pronunciationText = QStringLiteral("həˈloʊ");
    EXPECT_EQ(Draw(draw), QStringList()) << "a pronunciation text is shown instead";
    dialog.state.pronunciationText.clear();
    dialog.state.showPronounceByImage = false;
    EXPECT_EQ(Draw(draw), QStringList());
}

TEST_F(SkinApiTest, LoadImageFileReportsSlotsAndFilesItCannotTake)
{
    folder.WriteImage(QStringLiteral("pic.bmp"), QSize(4, 4));
    Load(QStringLiteral("ZEL.LoadImageFile(3, 'pic.bmp')"));
    // A successful load shows no message and stores the canonical path of the file found in the
    // skin's folder.
    EXPECT_EQ(dialog.messages, QStringList());
    EXPECT_EQ(canvas.imagePaths[3], QFileInfo(folder.FilePath(QStringLiteral("pic.bmp"))).canonicalFilePath());

    // Slot 20 is refused as too large, and the number appears in the text.
    EXPECT_EQ(ErrorOf(QStringLiteral("ZEL.LoadImageFile(20, 'pic.bmp')")),
              QStringLiteral("ZEL-Lua|LoadImageFile : 画像番号(20)が大きすぎます"));
    EXPECT_EQ(ErrorOf(QStringLiteral("ZEL.LoadImageFile(3, 'none.bmp')")),
              QStringLiteral("ZEL-Lua|LoadImageFile : 画像ファイルの読み込みに失敗しました\n 画像番号：3\n 画像ファイル名：none.bmp"));
    // After the failed load, slot 3 reads as empty.
    EXPECT_EQ(canvas.ImageSize(3), QSize()) << "a failed load leaves the slot empty";
}

TEST_F(SkinApiTest, CreateFontFillsASlotFromAFontDefinition)
{
    EXPECT_EQ(ErrorOf(QStringLiteral("ZEL.CreateFont(20, '12,0,0,0,0,A')")),
              QStringLiteral("ZEL-Lua|CreateFont : フォント番号(20)が大きすぎます"));
    EXPECT_EQ(ErrorOf(QStringLiteral("ZEL.CreateFont(1, '12,0,0')")),
              QStringLiteral("ZEL-Lua|CreateFont : フォント定義が間違っています\n12,0,0"));
    // The fourth and fifth flags are zero; the seventh field names the character set. Slot 19 is
    // accepted, unlike 20 above.
    Load(QStringLiteral("ZEL.CreateFont(19, '12,1,1,0,0,ＭＳ ゴシック,SHIFTJIS')"));
    ASSERT_NE(host.Font(19), nullptr);
    EXPECT_EQ(host.Font(19)->height, 12);
    EXPECT_TRUE(host.Font(19)->bold && host.Font(19)->italic);
    EXPECT_EQ(host.Font(19)->faceName, QStringLiteral("ＭＳ ゴシック"));
}

TEST_F(SkinApiTest, MoveEditPlacesATextControlWithItsFontAndColours)
{
    const QString fonts5and6 = QStringLiteral("ZEL.CreateFont(5, '14,0,0,0,0,Five') ZEL.CreateFont(6, '10,0,0,0,0,Six')\n");
    // Each case is the skin code, the dialog calls it must make in order, and the reason shown on
    // failure; the control number and the default font and colours depend on the edit's name.
    const std::tuple<QString, QStringList, const char *> cases[] = {
        {fonts5and6 + QStringLiteral("ZEL.MoveEdit(1, 2, 3, 4, 'Question')"),
         {QStringLiteral("Move 1208 1,2,3,4"), QStringLiteral("Font 1208 14,0,Five"), QStringLiteral("TextColor 1208 000088")},
         "the prompt in slot 5, dark blue"},
        {QStringLiteral("ZEL.MoveEdit(1, 2, 3, 4, 'Question')"),
         {QStringLiteral("Move 1208 1,2,3,4"), QStringLiteral("TextColor 1208 000088")},
         "an empty slot sets no font"},
        {fonts5and6 + QStringLiteral("ZEL.MoveEdit(1, 2, 3, 4, 'Hint')"),
         {QStringLiteral("Move 1101 1,2,3,4"), QStringLiteral("Font 1101 10,0,Six")},
         "the description prefers slot 6"},
        {QStringLiteral("ZEL.CreateFont(5, '14,0,0,0,0,Five') ZEL.MoveEdit(1, 2, 3, 4, 'Hint')"),
         {QStringLiteral("Move 1101 1,2,3,4"), QStringLiteral("Font 1101 14,0,Five")},
         "then slot 5"},
        {fonts5and6 + QStringLiteral("ZEL.MoveEdit(1, 2, 3, 4, 'Reply', 6, '336699', 'fff0f0')"),
         {QStringLiteral("Move 1026 1,2,3,4"), QStringLiteral("Font 1026 10,0,Six"),
          QStringLiteral("TextColor 1026 336699"), QStringLiteral("BackColor 1026 fff0f0")},
         "arguments replace the defaults"},
        {fonts5and6 + QStringLiteral("ZEL.MoveEdit(1, 2, 3, 4, 'Select4-3', 0)"),
         {QStringLiteral("Move 1173 1,2,3,4"), QStringLiteral("Font 1173 14,0,Five")},
         "slot 0 keeps the default; a choice has no colour of its own"},
        {fonts5and6 + QStringLiteral("ZEL.MoveEdit(1, 2, 3, 4, 'Pronounce', 30)"),
         {QStringLiteral("Move 1103 1,2,3,4")},
         "a slot beyond 19 sets no font"},
        {QStringLiteral("ZEL.MoveEdit(1, 2, 3, 4, 'Nothing', 5, '000000')"), {}, "other names do nothing"},
    };
    for (const auto &[code, expected, why] : cases) {
        // Cleared because each load adds to the dialog's log.
        dialog.calls.clear();
        Load(code);
        EXPECT_EQ(dialog.calls, expected) << why;
    }
}

TEST_F(SkinApiTest, MoveButtonPlacesCaptionsAndShowsHidesOrDisables)
{
    // Per the table, Func03 is shown Normal despite 'Hide', 'Keep' makes no Show call, and an
    // unknown name such as Func13 makes no call at all.
    const std::tuple<const char *, QStringList> cases[] = {
        {"'Func03', 'F3', 'Hide'",
         {QStringLiteral("Move 1219 1,2,3,4"), QStringLiteral("Caption 1219 F3"), QStringLiteral("Show 1219 Normal")}},
        {"'Select4-2', '2', 'Normal'",
         {QStringLiteral("Move 1013 1,2,3,4"), QStringLiteral("Caption 1013 2"), QStringLiteral("Show 1013 Normal")}},
        {"'Card-NG', 'NG', 'Hide'",
         {QStringLiteral("Move 1232 1,2,3,4"), QStringLiteral("Caption 1232 NG"), QStringLiteral("Show 1232 Hide")}},
        {"'cancel', '逃げる', 'Disable'",
         {QStringLiteral("Move 2 1,2,3,4"), QStringLiteral("Caption 2 逃げる"), QStringLiteral("Show 2 Disabled")}},
        {"'LastQuestionModify', 'B', 'Keep'", {QStringLiteral("Move 3 1,2,3,4"), QStringLiteral("Caption 3 B")}},
        {"'Func13', 'F13', 'Normal'", {}},
    };
    for (const auto &[arguments, expected] : cases) {
        dialog.calls.clear();
        Load(QStringLiteral("ZEL.MoveButton(1, 2, 3, 4, %1)").arg(QString::fromUtf8(arguments)));
        EXPECT_EQ(dialog.calls, expected) << arguments;
    }
}

TEST_F(SkinApiTest, MoveBarPlacesTheTwoBars)
{
    // Only TransNumber and ReplyLimit move a bar; 'Other' adds nothing.
    Load(QStringLiteral("ZEL.MoveBar(1, 2, 3, 4, 'TransNumber') ZEL.MoveBar(5, 6, 7, 8, 'ReplyLimit')"
                        " ZEL.MoveBar(1, 2, 3, 4, 'Other')"));
    EXPECT_EQ(dialog.calls, (QStringList{QStringLiteral("Move 1070 1,2,3,4"), QStringLiteral("Move 1071 5,6,7,8")}));
}

TEST_F(SkinApiTest, LoadUserVarGivesTheLearnersValueOrTheDefault)
{
    // Keys are the skin file name, an underscore and the variable name, under a section per
    // learner; only hanako's section is read.
    folder.WriteText(QStringLiteral("user.ini"), QStringLiteral("[hanako]\ntest.lua_Back=ff0000\ntest.lua_Pic=mine.bmp\n"
                                                                "[taro]\ntest.lua_Face=9,0,0,0,0,X\n"));
    // Each Alert records "ZEL.Alert|value"; the last call's type 'colour' is not one LoadUserVar
    // accepts.
    const QStringList shown = Messages(QStringLiteral(
        "ZEL.Alert(ZEL.LoadUserVar('Back', 'color', '000000'))\n"
        "ZEL.Alert(ZEL.LoadUserVar('Face', 'font', '12,0,0,0,0,Y'))\n"
        "ZEL.Alert(ZEL.LoadUserVar('Pic', 'imagefile', 'skin.bmp'))\n"
        "ZEL.LoadUserVar('Back', 'colour', '000000')"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("ZEL.Alert|ff0000"), QStringLiteral("ZEL.Alert|12,0,0,0,0,Y"),
                                  QStringLiteral("ZEL.Alert|skin.bmp"),
                                  QStringLiteral("ZEL-Lua|LoadUserVar : 変数タイプが不正です")}))
        << "another learner's font is not hanako's; a picture file is always the skin's";
}

TEST_F(SkinApiTest, QueriesAndVoices)
{
    dialog.shiftDown = true;
    // Shift is down and Control is not, so the second Alert reads "10"; the voice calls come back
    // as "11".
    const QStringList shown = Messages(QStringLiteral(
        "local w, h = ZEL.GetWindowSize() ZEL.Alert(w .. 'x' .. h)\n"
        "ZEL.Alert(ZEL.IsShiftKeyDown() .. ZEL.IsControlKeyDown())\n"
        "ZEL.Alert(ZEL.Speak() .. ZEL.QVoiceSpeak())\n"
        "ZEL.Alert(ZEL.GetScriptFolderPath())\n"
        "local t = ZEL.GetTickCount() ZEL.Alert(tostring(t > 0 and t <= ZEL.GetTickCount()))\n"
        "ZEL.Alert(ZEL.DrawLine(0, 0, 1, 1, 'abcdef'))"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("ZEL.Alert|660x520"), QStringLiteral("ZEL.Alert|10"),
                                  QStringLiteral("ZEL.Alert|11"), QStringLiteral("ZEL.Alert|") + folder.Path(),
                                  QStringLiteral("ZEL.Alert|true"), QStringLiteral("ZEL.Alert|abcdef")}))
        << "a function without a result gives back its last argument";
    // Each voice call reaches the dialog exactly once.
    EXPECT_EQ(dialog.speaks, 1);
    EXPECT_EQ(dialog.questionVoices, 1);
}

TEST_F(SkinApiTest, DoFileRunsAnotherFileOfTheSkinInTheSameState)
{
    // The helper file sits in a lib subfolder of the skin's folder.
    folder.WriteText(QStringLiteral("lib/common.lua"), QStringLiteral("function Shared() return 'shared' end"));
    // Each backslash pair in the C++ literal becomes one escaped backslash in Lua. The first
    // DoFile takes a path relative to the skin folder, the second an absolute one; clearing Shared
    // first proves the second run defines it again.
    const QStringList shown = Messages(QStringLiteral(
        "ZEL.DoFile('lib\\\\common.lua') ZEL.Alert(Shared())\n"
        "Shared = nil ZEL.DoFile(ZEL.GetScriptFolderPath() .. '\\\\lib\\\\common.lua') ZEL.Alert(Shared())\n"
        "ZEL.DoFile('missing.lua')"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("ZEL.Alert|shared"), QStringLiteral("ZEL.Alert|shared"),
                                  QStringLiteral("ZEL DoFile|スキンファイル missing.lua が開けませんでした")}));
}

} // namespace
