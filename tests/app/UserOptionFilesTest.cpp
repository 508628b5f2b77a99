/*
 * Checks how learner option files are named, created, reassigned, saved and loaded, and that
 * learners are looked up by exact name. Each test builds a UserOptionFiles over the fixture's
 * database handle, registry and options in force, then inspects the profile row, the files in the
 * options folder and the option values. Names come from the uid padded to two digits, with a
 * numbered suffix once that name is taken. Creating keeps any file that already exists, while
 * assigning always writes a new one holding the options in force.
 */
#include "db/zdb3/Learners.h"
#include "settings/UserOptionFiles.h"
#include "tests/support/LearnerFixture.h"
#include "tests/support/ScriptedChooser.h"

#include <gtest/gtest.h>

namespace {

namespace O = UserOption;

// A learner's database, the options in force on the registry of a temporary home, an
// installation with its skin, and the options folder of the data folder.
class UserOptionFilesTest : public LearnerFixture
{
protected:
    // Reads the stored row for a learner; a failed Load is recorded as a non-fatal failure and the
    // profile is still returned, so later checks report their own mismatch.
    zdb3::UserProperty Profile(int uid) const
    {
        zdb3::UserProperty profile(uid);
        EXPECT_TRUE(profile.Load(handle));
        return profile;
    }

    // Sets sl_section one past sl_folder so tests can show the rest of the row survives. An ASSERT
    // here returns only from this helper, not from the calling test.
    void SaveProfile(int uid, const QString &fileName, int slFolder = 7)
    {
        zdb3::UserProperty profile(uid);
        profile.sl_folder = slFolder;
        profile.sl_section = slFolder + 1;
        profile.option_filename = fileName;
        ASSERT_TRUE(profile.Save(handle));
    }
};

TEST_F(UserOptionFilesTest, NewFileNamesTakeTheUidThenTheFirstFreeNumber)
{
    UserOptionFiles names(handle, system, options);
    // The uid is padded to two digits (3 gives user03), while 123 keeps all three digits.
    EXPECT_EQ(names.MakeUserOptionFileName(3).name, QStringLiteral("user03.ini"));
    EXPECT_EQ(names.MakeUserOptionFileName(3).path, OptionFile(QStringLiteral("user03.ini")));
    EXPECT_EQ(names.MakeUserOptionFileName(123).name, QStringLiteral("user123.ini"));

    WriteFileBytes(OptionFile(QStringLiteral("user03.ini")), "[ZEL]\n");
    // Once user03.ini exists, the first free suffix is _01.
    EXPECT_EQ(names.MakeUserOptionFileName(3).name, QStringLiteral("user03_01.ini"));
    for (int i = 1; i <= 99; ++i)
        WriteFileBytes(OptionFile(QStringLiteral("user03_%1.ini").arg(i, 2, 10, QChar(u'0'))), "[ZEL]\n");
    // With every suffix from 01 to 99 already present, the expected name stays at the last one,
    // user03_99.ini, rather than growing a third digit.
    EXPECT_EQ(names.MakeUserOptionFileName(3).name, QStringLiteral("user03_99.ini"));
}

TEST_F(UserOptionFilesTest, LearnerWithoutFileGetsOneHoldingTheOptionsInForce)
{
    // A learner without a profile row, one whose row names no file (as the upgrade leaves
    // every learner) and one whose file was removed.
    const int withoutRow = zdb3::AddUser(handle, QStringLiteral("a"));
    const int withoutName = zdb3::AddUser(handle, QStringLiteral("b"));
    const int withoutFile = zdb3::AddUser(handle, QStringLiteral("c"));
    SaveProfile(withoutName, QString(), 11);
    SaveProfile(withoutFile, QStringLiteral("gone.ini"));
    // The value in force is set away from its default of 15 so each new file can be shown to carry
    // 37.
    options[O::DefaultQuestionCount].Set(37);

    UserOptionFiles files(handle, system, options);
    for (int uid : {withoutRow, withoutName, withoutFile}) {
        SCOPED_TRACE(uid);
        ASSERT_TRUE(files.CreateUserOptionFile(uid));
        // The expected name uses the same two-digit zero padding; a uid of 1 gives user01.ini.
        const QString name = QStringLiteral("user%1.ini").arg(uid, 2, 10, QChar(u'0'));
        EXPECT_EQ(Profile(uid).option_filename, name);
        EXPECT_EQ(files.GetUserOptionFilePath(uid), OptionFile(name));
        EXPECT_EQ(QuestionCountIn(name), 37);
    }
    // withoutName was saved with sl_folder 11, so creating the file changed only option_filename.
    EXPECT_EQ(Profile(withoutName).sl_folder, 11); // the rest of the row is kept
}

TEST_F(UserOptionFilesTest, LearnerWhoseFileExistsKeepsItUntouched)
{
    const int uid = zdb3::AddUser(handle, QStringLiteral("a"));
    SaveProfile(uid, QStringLiteral("shared.ini"));
    WriteFileBytes(OptionFile(QStringLiteral("shared.ini")), "[ZEL]\nsettings\\1\\default-question-count=12\n");
    // The digest taken before the call shows the existing file is not rewritten, even though the
    // options in force differ from its 12.
    const QByteArray before = FileDigest(OptionFile(QStringLiteral("shared.ini")));

    UserOptionFiles files(handle, system, options);
    ASSERT_TRUE(files.CreateUserOptionFile(uid));
    EXPECT_EQ(Profile(uid).option_filename, QStringLiteral("shared.ini"));
    EXPECT_EQ(FileDigest(OptionFile(QStringLiteral("shared.ini"))), before);
    // No second file is created beside the learner's own.
    EXPECT_EQ(QDir(optionsFolder).entryList(QDir::Files), QStringList{QStringLiteral("shared.ini")});
}

TEST_F(UserOptionFilesTest, AssigningAlwaysMakesANewFile)
{
    const int uid = zdb3::AddUser(handle, QStringLiteral("a"));
    SaveProfile(uid, QStringLiteral("user01.ini"), 5);
    WriteFileBytes(OptionFile(QStringLiteral("user01.ini")), "[ZEL]\n");
    options[O::DefaultQuestionCount].Set(44);

    UserOptionFiles files(handle, system, options);
    ASSERT_TRUE(files.AssignNewUserOptionFile(uid));
    // user01.ini already exists, so the new file takes the first free suffix, and the row's
    // sl_folder of 5 is kept.
    EXPECT_EQ(Profile(uid).option_filename, QStringLiteral("user01_01.ini"));
    EXPECT_EQ(Profile(uid).sl_folder, 5);
    EXPECT_EQ(QuestionCountIn(QStringLiteral("user01_01.ini")), 44);
}

TEST_F(UserOptionFilesTest, SavedFileLoadsBackOverTheOptionsInForce)
{
    UserOptionFiles files(handle, system, options);
    const QString path = OptionFile(QStringLiteral("user01.ini"));
    options[O::DefaultQuestionCount].Set(37);
    // A non-ASCII value checks that text survives the round trip through the file.
    options[O::LastSection].Set(QStringLiteral("英単語/中学"));
    ASSERT_TRUE(files.SaveUserOptionFile(path));

    options[O::DefaultQuestionCount].Set(5);
    options[O::LastSection].Set(QString());
    ScriptedChooser chooser;
    ASSERT_TRUE(files.LoadUserOptionFile(path, chooser));
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 37);
    EXPECT_EQ(options[O::LastSection].Value(), QStringLiteral("英単語/中学"));
    // A file that refers to nothing missing loads without asking the learner anything.
    EXPECT_TRUE(chooser.AskedNothing());

    // A key the file lacks gives its default, not the value in force.
    WriteFileBytes(path, "[ZEL]\nsettings\\1\\study-mode=3\n");
    ASSERT_TRUE(files.LoadUserOptionFile(path, chooser));
    EXPECT_EQ(options[O::StudyMode].Value(), 3);
    // Loading replaces every option: the missing key falls back to its default of 15, not to the 5
    // in force before.
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 15);
}

TEST_F(UserOptionFilesTest, FileThatCannotBeReadLeavesTheOptionsInForce)
{
    UserOptionFiles files(handle, system, options);
    options[O::DefaultQuestionCount].Set(37);
    const QString path = OptionFile(QStringLiteral("user01.ini"));
    // The file names a skin path that does not exist, so loading has to ask about it.
    WriteFileBytes(path, "[ZEL]\nconfig\\skin7-path=/nowhere/skin.lua\nsettings\\1\\default-question-count=3\n");

    ScriptedChooser cancelling;
    // The chooser is asked once and cancels, so the load fails and the 3 in the file never
    // replaces 37.
    EXPECT_FALSE(files.LoadUserOptionFile(path, cancelling));
    EXPECT_EQ(cancelling.fileQuestions.size(), 1u);
    // An empty path fails for both load and save without touching the options.
    EXPECT_FALSE(files.LoadUserOptionFile(QString(), cancelling));
    EXPECT_FALSE(files.SaveUserOptionFile(QString()));
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 37);
}

TEST_F(UserOptionFilesTest, LearnerWithoutProfileHasNoFilePath)
{
    const int uid = zdb3::AddUser(handle, QStringLiteral("a"));
    EXPECT_EQ(UserOptionFiles(handle, system, options).GetUserOptionFilePath(uid), QString());
}

TEST_F(UserOptionFilesTest, LearnersAreFoundByTheirExactName)
{
    const int first = zdb3::AddUser(handle, QStringLiteral("O'Brien"));
    const int second = zdb3::AddUser(handle, QStringLiteral("山田"));
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("O'Brien")), first);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("山田")), second);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("o'brien")), -1);
    // Lookup is case-sensitive, and a name full of quotes that would match every row if spliced
    // into SQL text matches none.
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("' OR '1'='1")), -1);
    EXPECT_EQ(zdb3::GetUserName(handle, second), QStringLiteral("山田"));
    // An unknown uid gives an empty name rather than failing.
    EXPECT_EQ(zdb3::GetUserName(handle, 99), QString());
    QStringList names;
    ASSERT_TRUE(zdb3::GetUserNames(handle, names));
    EXPECT_EQ(names, QStringList({QStringLiteral("O'Brien"), QStringLiteral("山田")}));
}

} // namespace
