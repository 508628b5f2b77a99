/*
 * Tests the pieces a skin is built from, without a dialog. It covers font definition and colour
 * parsing, reading a skin's design declarations with ReadSkinDesign, the per-learner and per-skin
 * values CSkinUserVars keeps in an ini file, and taking the file name from a path.
 * RecordedMessages stands in for the message sink so reported errors compare as caption|text
 * lines. Each SkinUserVarsTest starts from a design declaring one colour, one font and one picture
 * variable, which Load uses to decide what it reads.
 */
#include "tests/support/PrintQString.h"
#include "SkinTestFolder.h"
#include "study/skin/CSkinDesignInfo.h"
#include "study/skin/CSkinUserVars.h"
#include "study/skin/SkinColor.h"
#include "study/skin/SkinFont.h"
#include "study/skin/SkinMessageSink.h"
#include "study/skin/SkinPathResolver.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

namespace {

class RecordedMessages : public SkinMessageSink
{
public:
    QStringList shown;
    void ShowMessage(const QString &caption, const QString &text) override { shown << caption + u'|' + text; }
};

TEST(SkinFontSpec, DefinitionsAndTheirCharacterSets)
{
    struct Case
    {
        const char *text;
        bool valid;
        SkinFontSpec expected;
    };
    // Fields are height, four flags, face and an optional set name. Each flag is true for any
    // nonzero number. Fewer than six fields fails, and a number field is read up to its first
    // non-digit, so "20x" gives 20 and "yes" gives false.
    const Case cases[] = {
        {"12,1,0,0,0,ＭＳ ゴシック,SHIFTJIS", true, {12, true, false, false, false, QStringLiteral("ＭＳ ゴシック"), 128}},
        {"12,1,0,0,0,ＭＳ ゴシック", true, {12, true, false, false, false, QStringLiteral("ＭＳ ゴシック"), 128}},
        {"12,1,0,0,0", false, {}},
        {"-16,0,2,1,-1, \tArial\t ,GREEK", true, {-16, false, true, true, true, QStringLiteral("Arial"), 161}},
        {"9,0,0,0,0,Face,VIETNAMESE_", true, {9, false, false, false, false, QStringLiteral("Face"), 163}},
        {"9,0,0,0,0,Face,vietnamese", true, {9, false, false, false, false, QStringLiteral("Face"), 128}},
        {"9,0,0,0,0,Face,ANSI", true, {9, false, false, false, false, QStringLiteral("Face"), 0}},
        {"20x,yes,0,0,0,'A, B',OEM", true, {20, false, false, false, false, QStringLiteral("'A, B'"), 255}},
        {"12,0,0,0,0,Face (a,b)", true, {12, false, false, false, false, QStringLiteral("Face (a,b)"), 128}},
        {"12,0,0,0,0,Face (a,b", false, {}},
    };
    // Per the cases, the face is trimmed of spaces and tabs, a comma inside quotes or closed
    // parentheses stays in the face, and an unclosed parenthesis fails. A missing set or an
    // unknown name, including lower-case "vietnamese", gives 128, the same as SHIFTJIS.
    for (const Case &c : cases) {
        SkinFontSpec spec;
        EXPECT_EQ(ParseFontSpec(QString::fromUtf8(c.text), spec), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(spec, c.expected) << c.text;
        }
    }
}

TEST(SkinColor, HexTextsAsTheCLibraryReadsThem)
{
    // Leading spaces and 0x are accepted and reading stops at the first non-hex character ("12zz"
    // gives 12). Nothing readable, including "#ff0000", gives black. Only the low six digits are
    // kept ("1ff8000" gives ff8000), -1 gives ffffff, and the output is padded to six digits.
    const std::pair<const char *, const char *> cases[] = {
        {"ff8000", "ff8000"}, {"FF8000", "ff8000"}, {"ff", "0000ff"},     {" 0x00ff00", "00ff00"},
        {"12zz", "000012"},   {"zz", "000000"},     {"", "000000"},       {"1ff8000", "ff8000"},
        {"-1", "ffffff"},     {"0x", "000000"},     {"#ff0000", "000000"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ParseHexColor(QString::fromUtf8(text)).ToText(), QLatin1String(expected)) << text;
    // Red comes from the lowest byte, so 0xFFF1E2 prints as e2f1ff.
    EXPECT_EQ(SkinColor::FromColorRef(0xFFF1E2).ToText(), QStringLiteral("e2f1ff"));
}

TEST(SkinDesign, ReadsTheDeclarationsWithoutTheDialog)
{
    SkinTestFolder folder;
    // The script sets the design globals, declares user variables with defaults, calls drawing and
    // placing functions with bad arguments, and asserts the ZEL fields it sees while a design is
    // read.
    const QString path = folder.WriteText(QStringLiteral("s.lua"), QStringLiteral(
        "DesignName = 'みどり'\nBackgroundImageFile = 'back.bmp'\nBackgroundColor = 'e0ffe0'\n"
        "DlgWidth_n = 640.7\nDlgHeight_n = -480.7\n"
        "local ink = ZEL.LoadUserVar('Ink', 'color', '003300')\n"
        "ZEL.LoadUserVar('Big', 'font', '20,1,0,0,0,Face')\n"
        "ZEL.LoadUserVar('Back', 'imagefile', 'back.bmp')\n"
        "assert(ZEL.LoadUserVar('Odd', 'sound', 'x') == nil)\n"
        "ZEL.FillRect(0, 0, 1, 1, ink) ZEL.CreateFont(30, 'bad') ZEL.DrawImage(7) ZEL.IsShiftKeyDown()\n"
        "assert(ZEL.mode == 'je' and ZEL.tstate == 'init' and ZEL.show_hint and ZEL.corrected[1] == nil)\n"));
    CSkinDesignInfo info;
    RecordedMessages messages;
    // Even the bad CreateFont and DrawImage calls show no message, and the unknown type 'sound'
    // returns nil.
    EXPECT_TRUE(ReadSkinDesign(info, path, messages));
    EXPECT_EQ(messages.shown, QStringList()) << "drawing and placing do nothing while a design is read";
    EXPECT_EQ(info.designName, QStringLiteral("みどり"));
    EXPECT_EQ(info.backgroundImageFile, QStringLiteral("back.bmp"));
    EXPECT_EQ(info.backgroundColor, QStringLiteral("e0ffe0"));
    // 640.7 and -480.7 are truncated toward zero.
    EXPECT_EQ(info.dlgWidth, 640);
    EXPECT_EQ(info.dlgHeight, -480);
    // Only declarations of a known type are collected, each with the default given in the script.
    EXPECT_EQ(info.colorVars, (QMap<QString, QString>{{QStringLiteral("Ink"), QStringLiteral("003300")}}));
    EXPECT_EQ(info.fontVars, (QMap<QString, QString>{{QStringLiteral("Big"), QStringLiteral("20,1,0,0,0,Face")}}));
    EXPECT_EQ(info.imageFileVars, (QMap<QString, QString>{{QStringLiteral("Back"), QStringLiteral("back.bmp")}}));
}

TEST(SkinDesign, FilesThatCannotBeReadOrFailAreReported)
{
    SkinTestFolder folder;
    CSkinDesignInfo info;
    RecordedMessages messages;
    const QString missing = folder.FilePath(QStringLiteral("none.lua"));
    // A missing file fails with the DoFile caption and leaves info empty.
    EXPECT_FALSE(ReadSkinDesign(info, missing, messages));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("ZEL DoFile|スキンファイル ") + missing + QStringLiteral(" が開けませんでした")});
    EXPECT_EQ(info.designName, QString());
    EXPECT_EQ(info.dlgWidth, 0);

    messages.shown.clear();
    // DesignName = 7 is kept as the text "7"; LoadUserVar without its default raises the argument
    // error.
    const QString broken = folder.WriteText(QStringLiteral("b.lua"), QStringLiteral("DesignName = 7\nZEL.LoadUserVar('a', 'color')\n"));
    EXPECT_FALSE(ReadSkinDesign(info, broken, messages));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("ZEL-Lua|LoadUserVar : 引数エラー")});
    EXPECT_EQ(info.designName, QStringLiteral("7")) << "what ran before the error is kept";
}

class SkinUserVarsTest : public ::testing::Test
{
protected:
    SkinUserVarsTest()
    {
        design.colorVars = {{QStringLiteral("Ink"), QStringLiteral("000000")}};
        design.fontVars = {{QStringLiteral("Big"), QStringLiteral("20,0,0,0,0,A")}};
        design.imageFileVars = {{QStringLiteral("Pic"), QStringLiteral("a.bmp")}};
    }

    SkinTestFolder folder;
    // file is built from folder, so folder must stay declared before it.
    QString file = folder.FilePath(QStringLiteral("user.ini"));
    CSkinDesignInfo design;
};

TEST_F(SkinUserVarsTest, EachLearnerAndEachSkinKeepTheirOwnValues)
{
    CSkinUserVars hanako;
    hanako.colorValues.insert(QStringLiteral("Ink"), QStringLiteral("ff0000"));
    hanako.fontValues.insert(QStringLiteral("Big"), QStringLiteral("24,1,0,0,0,B"));
    hanako.backgroundColor = QStringLiteral("eeeeee");
    hanako.backgroundImage = QStringLiteral("/home/hanako/sakura.bmp");
    hanako.dialogWidth = 700;
    hanako.dialogHeight = 500;
    // Values are saved under the learner's section and keyed by the skin file name.
    ASSERT_TRUE(hanako.Save(file, QStringLiteral("hanako"), QStringLiteral("default.lua")));

    CSkinUserVars read;
    read.Load(file, QStringLiteral("hanako"), QStringLiteral("default.lua"), design);
    EXPECT_EQ(read.colorValues, hanako.colorValues);
    EXPECT_EQ(read.fontValues, hanako.fontValues);
    EXPECT_EQ(read.backgroundColor, hanako.backgroundColor);
    EXPECT_EQ(read.backgroundImage, hanako.backgroundImage);
    EXPECT_EQ(read.dialogWidth, 700);
    EXPECT_EQ(read.dialogHeight, 500);

    // Another learner, or the same learner with another skin, sees no colours and no picture, and
    // -1 for both sizes.
    for (const auto &[learner, skin] : {std::pair{"taro", "default.lua"}, std::pair{"hanako", "other.lua"}}) {
        CSkinUserVars other;
        other.Load(file, QString::fromUtf8(learner), QString::fromUtf8(skin), design);
        EXPECT_TRUE(other.colorValues.isEmpty()) << learner << skin;
        EXPECT_TRUE(other.backgroundImage.isEmpty());
        EXPECT_EQ(other.dialogWidth, -1);
        EXPECT_EQ(other.dialogHeight, -1);
    }
}

TEST_F(SkinUserVarsTest, OnlyDeclaredFontsAndColoursAreRead)
{
    // Old is not declared and is ignored, and Big's empty value is no choice.
    folder.WriteText(QStringLiteral("user.ini"),
                     QStringLiteral("[hanako]\ns.lua_Ink=123456\ns.lua_Pic=mine.bmp\ns.lua_Old=999999\ns.lua_Big=\n"));
    CSkinUserVars vars;
    vars.colorValues.insert(QStringLiteral("Stale"), QStringLiteral("1"));
    // Load replaces what the maps held, so the Stale entry is gone afterwards.
    vars.Load(file, QStringLiteral("hanako"), QStringLiteral("s.lua"), design);
    EXPECT_EQ(vars.colorValues, (QMap<QString, QString>{{QStringLiteral("Ink"), QStringLiteral("123456")}}));
    EXPECT_TRUE(vars.fontValues.isEmpty()) << "an empty value is no choice";
}

TEST_F(SkinUserVarsTest, ALearnerNameAnIniFileCannotHoldIsNotWritten)
{
    CSkinUserVars vars;
    // A name containing ']' or an empty name is refused before any file is created.
    EXPECT_FALSE(vars.Save(file, QStringLiteral("a]b"), QStringLiteral("s.lua")));
    EXPECT_FALSE(vars.Save(file, QString(), QStringLiteral("s.lua")));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(SkinUserVarsTest, AFullDiskKeepsTheOtherLearnersValues)
{
    CSkinUserVars taro;
    taro.backgroundColor = QStringLiteral("eeeeee");
    ASSERT_TRUE(taro.Save(file, QStringLiteral("taro"), QStringLiteral("default.lua")));
    CSkinUserVars hanako;
    hanako.dialogWidth = 700;
    // taro's section, saved first, must survive a save for hanako that fails on a full disk.
    ExpectFileKeptOnFullDisk(file, [&] { return hanako.Save(file, QStringLiteral("hanako"), QStringLiteral("default.lua")); },
                             "user.ini");
}

TEST(SkinPaths, FileNameOfAPath)
{
    // Both slash and backslash separators are handled; a path without one is returned whole.
    EXPECT_EQ(GetPathFileName(QStringLiteral("/usr/share/zel7/skin7/default.lua")), QStringLiteral("default.lua"));
    EXPECT_EQ(GetPathFileName(QStringLiteral("C:\\ZEL\\skin7\\blue.lua")), QStringLiteral("blue.lua"));
    EXPECT_EQ(GetPathFileName(QStringLiteral("plain.lua")), QStringLiteral("plain.lua"));
}

} // namespace
