/*
 * Checks how CUserOptions reads, defaults, corrects, saves and copies user options through an
 * INI-backed store. The fixture gives a CSystemSettings a fixed install path and builds the
 * CUserOptions under test on user01.ini in a temporary folder. Each test writes that file's text
 * with StoreOptions, then calls LoadQuiet or Load and inspects item values or the bytes saved. The
 * computed defaults seen after a load, such as sound and skin paths, are built from the install
 * path. Fixture members depend on declaration order: the folder comes before the paths, and the
 * system settings come before the options that take them.
 */
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "settings/CIniFileStore.h"
#include "tests/support/ScriptedChooser.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace O = UserOption;

// Given to the system settings both as a constructor argument and as InstallPath; expected
// computed paths are built from it, e.g. kInstall + "/skin7/default.lua".
const QString kInstall = QStringLiteral("/usr/share/zel7");

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// equal; CopyAllCarriesTheComputedSkinDefault relies on this to check that nothing was written.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The options in force on one option file, with install-path fixed; option files are the
// medium of most cases here because their text is easy to set up and to read.
class CUserOptionsTest : public ::testing::Test
{
protected:
    // Runs before any test body, so every load in these tests already sees this install path.
    CUserOptionsTest() { system_[SystemSetting::InstallPath].Set(kInstall); }

    // WriteOnly truncates, so each call replaces the whole file; the loop over number cases
    // depends on this so one case's line never stays for the next. The "[ZEL]" header matches
    // store_'s group name. ASSERT_TRUE here only leaves this helper, not the calling test.
    void StoreOptions(const QByteArray &lines)
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[ZEL]\n" + lines);
    }

    // Declared first because path_, both stores and system_ are built from its folder in
    // declaration order.
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("user01.ini"));
    CIniFileStore systemStore_{dir_.filePath(QStringLiteral("system.ini")), QStringLiteral("system")};
    CSystemSettings system_{&systemStore_, kInstall};
    CIniFileStore store_{path_, QStringLiteral("ZEL")};
    // Takes system_, which must already be constructed; the members above it guarantee that.
    CUserOptions options_{&store_, system_};
};

// Saving a copy of all defaults into a new file must match the golden file line for line. The
// golden path comes from ZEL_TEST_FIXTURES; if that is unset the path starts at "/settings", reads
// nothing, and the empty check fails with the path printed.
TEST_F(CUserOptionsTest, FreshOptionFileListsTheDefaultsOfListBThenListA)
{
    ASSERT_TRUE(options_.LoadQuiet()); // nothing stored: every default

    QString freshPath = dir_.filePath(QStringLiteral("user02.ini"));
    CIniFileStore freshStore(freshPath, QStringLiteral("ZEL"));
    CUserOptions fresh(&freshStore, system_);
    // fresh has never loaded; the copy gives it the defaults computed by options_'s load, which
    // its Save then writes.
    options_.CopyAll(fresh);
    ASSERT_TRUE(fresh.Save());

    QString golden = QString::fromUtf8(qgetenv("ZEL_TEST_FIXTURES")) + QStringLiteral("/settings/fresh-options.ini");
    QByteArray expected = ReadBytes(golden);
    ASSERT_FALSE(expected.isEmpty()) << golden.toStdString();
    QList<QByteArray> expectedLines = expected.split('\n');
    QList<QByteArray> actualLines = ReadBytes(freshPath).split('\n');
    // Sizes are compared first so the loop never indexes past actualLines; failures name lines
    // counting from 1.
    ASSERT_EQ(actualLines.size(), expectedLines.size());
    for (qsizetype i = 0; i < expectedLines.size(); ++i)
        EXPECT_EQ(actualLines[i], expectedLines[i]) << "line " << i + 1;
}

// Before any load, items hold their constructor defaults (AlwaysOnTop true, empty skin path); the
// first LoadQuiet with nothing stored replaces them with computed ones, e.g. AlwaysOnTop false and
// paths under kInstall.
TEST_F(CUserOptionsTest, ConstructorDefaultsUntilTheFirstLoadComputesThem)
{
    EXPECT_TRUE(options_[O::AlwaysOnTop].Value());
    EXPECT_FALSE(options_[O::ShowPronounceByImage].Value());
    EXPECT_EQ(options_[O::Skin7Path].Value(), QString());

    ASSERT_TRUE(options_.LoadQuiet());
    EXPECT_FALSE(options_[O::AlwaysOnTop].Value());
    EXPECT_EQ(options_[O::Skin7Path].Value(), kInstall + QStringLiteral("/skin7/default.lua"));
    EXPECT_EQ(options_[O::CorrectSound].Value(), kInstall + QStringLiteral("/data/Correct.wav"));
    EXPECT_EQ(options_[O::IncorrectSound].Value(), kInstall + QStringLiteral("/data/Incorrect.wav"));
    EXPECT_EQ(options_[O::BackgroundColor].Value(), 0xFFF1E2);
    EXPECT_EQ(options_[O::AgentLanguageId].Value(), QStringLiteral("409,{CA141FD0-AC7F-11D1-97A3-006008273008}"));
}

// A key that is absent gives the installed sound, while a key stored with an empty value stays
// empty; the two cases must not be merged.
TEST_F(CUserOptionsTest, AbsentSoundIsTheInstalledOneAndAnEmptyOneIsNoSound)
{
    StoreOptions("settings\\1\\incorrect-sound=\n");
    ASSERT_TRUE(options_.LoadQuiet());
    EXPECT_EQ(options_[O::CorrectSound].Value(), kInstall + QStringLiteral("/data/Correct.wav"));
    EXPECT_EQ(options_[O::IncorrectSound].Value(), QString());
}

// Each row is one stored line, the option it sets and the value expected after loading. Examples:
// "350ms" reads as 350, "abc" as 0, multi-judge count 9 or -1 gives 1 while 0 to 5 are kept,
// correctrate-mode -1 or 3 gives 2, sound-volume 101 gives 100.
TEST_F(CUserOptionsTest, NumbersReadAsStoredAndOutOfRangeOnesFallBack)
{
    const struct
    {
        const char *line;
        O::Number option;
        int expected;
    } cases[] = {
        {"settings\\1\\correct-wait-msec=350ms", O::CorrectWaitMsec, 350},
        {"settings\\1\\sound-volume=abc", O::SoundVolume, 0},
        {"settings\\1\\multi-judge-ok-on-over-count=9", O::MultiJudgeOkOnOverCount, 1},
        {"settings\\1\\multi-judge-ok-on-over-count=-1", O::MultiJudgeOkOnOverCount, 1},
        {"settings\\1\\multi-judge-ok-on-over-count=0", O::MultiJudgeOkOnOverCount, 0},
        {"settings\\1\\multi-judge-ok-on-over-count=5", O::MultiJudgeOkOnOverCount, 5},
        {"config\\correctrate-mode=-1", O::CorrectrateMode, 2},
        {"config\\correctrate-mode=3", O::CorrectrateMode, 2},
        {"config\\correctrate-mode=0", O::CorrectrateMode, 0},
        // Numbers at the edges of an int fall back to the default: they would overflow
        // what is computed from them.
        {"settings\\1\\correct-wait-msec=2147483647", O::CorrectWaitMsec, 200},
        {"settings\\1\\correct-wait-msec=-2147483648", O::CorrectWaitMsec, 200},
        {"settings\\1\\correct-wait-msec=99999999999999999999", O::CorrectWaitMsec, 200},
        {"settings\\1\\sound-volume=101", O::SoundVolume, 100},
        {"settings\\1\\default-question-count=-1", O::DefaultQuestionCount, 15},
        {"settings\\1\\default-question-count=100000000", O::DefaultQuestionCount, 100000000},
        {"config\\window-width=2147483647", O::WindowWidth, 600},
        {"config\\reply-window-x=-2147483648", O::ReplyWindowX, -1},
        {"config\\reply-window-x=-40", O::ReplyWindowX, -40},
        {"settings\\1\\voice-rate=-2147483648", O::VoiceRate, 0},
    };
    // Each pass rewrites the file and reloads the same options_, so every row is judged on a file
    // holding only its own line.
    for (const auto &c : cases) {
        StoreOptions(QByteArray(c.line) + "\n");
        ASSERT_TRUE(options_.LoadQuiet());
        EXPECT_EQ(options_[c.option].Value(), c.expected) << c.line;
    }
}

// The load corrects -1 to 2 in memory; Save then writes 2, so the file no longer holds the
// out-of-range value. ReadInt's default 0 would show if the key were missing.
TEST_F(CUserOptionsTest, CorrectedCorrectRateModeIsWrittenBackByTheNextSave)
{
    StoreOptions("config\\correctrate-mode=-1\n");
    ASSERT_TRUE(options_.LoadQuiet());
    ASSERT_TRUE(options_.Save());
    EXPECT_EQ(store_.ReadInt(QStringLiteral("config"), QStringLiteral("correctrate-mode"), 0), 2);
}

// SaveState writes the header plus kListACount lines and nothing from list B. trimmed() drops the
// final newline so split gives no empty last element; lines[12] is the twelfth option because
// lines[0] is the header.
TEST_F(CUserOptionsTest, SaveStateWritesListAOnly)
{
    options_[O::WindowWidth].Set(800);
    ASSERT_TRUE(options_.SaveState());
    QList<QByteArray> lines = ReadBytes(path_).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1 + CUserOptions::kListACount);
    EXPECT_EQ(lines[0], QByteArray("[ZEL]"));
    EXPECT_EQ(lines[1], QByteArray("config\\last-section="));
    EXPECT_EQ(lines[12], QByteArray("config\\window-width=800"));
    EXPECT_EQ(lines.back(), QByteArray("config\\autopopup-estimate-point=1"));
}

// CopyAll works in memory: other gets the computed skin path and StudyMode 4, but other.ini is
// never written and reads back empty.
TEST_F(CUserOptionsTest, CopyAllCarriesTheComputedSkinDefault)
{
    ASSERT_TRUE(options_.LoadQuiet());
    CIniFileStore otherStore(dir_.filePath(QStringLiteral("other.ini")), QStringLiteral("ZEL"));
    CUserOptions other(&otherStore, system_);
    options_[O::StudyMode].Set(4);
    EXPECT_TRUE(options_.CopyAll(other));
    EXPECT_EQ(other[O::Skin7Path].Value(), kInstall + QStringLiteral("/skin7/default.lua"));
    EXPECT_EQ(other[O::StudyMode].Value(), 4);
    EXPECT_EQ(ReadBytes(dir_.filePath(QStringLiteral("other.ini"))), QByteArray()); // nothing written
}

// The stored skin file does not exist, so Load asks the chooser once with a .lua filter starting
// at the stored path. With no answer Load returns false and StudyMode keeps its default 1 although
// the file stores 5. Once a real file is answered, the chosen path is kept and 5 is loaded.
TEST_F(CUserOptionsTest, MissingSkinIsAskedForAndACancelLeavesListAUnloaded)
{
    StoreOptions("config\\skin7-path=/nowhere/skin.lua\nsettings\\1\\study-mode=5\n");
    ScriptedChooser chooser;
    EXPECT_FALSE(options_.Load(chooser));
    ASSERT_EQ(chooser.fileQuestions.size(), 1u);
    const FileQuestion &question = chooser.fileQuestions.front();
    EXPECT_EQ(question.title, QStringLiteral("スキンファイルを選択してください"));
    EXPECT_EQ(question.filterName, QStringLiteral("ZEL SkinFile (*.lua)"));
    EXPECT_EQ(question.filterPattern, QStringLiteral("*.lua"));
    EXPECT_EQ(question.startFile, QStringLiteral("/nowhere/skin.lua"));
    EXPECT_EQ(options_[O::StudyMode].Value(), 1);

    QString skin = dir_.filePath(QStringLiteral("mine.lua"));
    // Creates an empty file so the chosen path exists when Load checks it.
    QFile(skin).open(QIODevice::WriteOnly);
    chooser.answers = QStringList{skin};
    EXPECT_TRUE(options_.Load(chooser));
    EXPECT_EQ(options_[O::Skin7Path].Value(), skin);
    EXPECT_EQ(options_[O::StudyMode].Value(), 5);
}

// The store's file lies in a folder that does not exist; both Save and SaveState must return
// false.
TEST_F(CUserOptionsTest, SaveReportsWhenTheFileCannotBeWritten)
{
    CIniFileStore nowhere(dir_.filePath(QStringLiteral("missing/user.ini")), QStringLiteral("ZEL"));
    CUserOptions options(&nowhere, system_);
    EXPECT_FALSE(options.Save());
    EXPECT_FALSE(options.SaveState());
}

} // namespace
