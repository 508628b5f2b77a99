/*
 * Tests how a learner's option file follows changes of learner and edits of its properties.
 * LearnerChange saves the options in force into the leaving learner's file and then reads the
 * arriving learner's file. LearnerProperties lists the option files available and can point a
 * learner at another one. The fixture puts the count in force at 37, which differs from the 10 in
 * the current learner's own file, so every test can tell which way the values moved.
 */
#include "app/learners/LearnerChange.h"
#include "app/learners/LearnerProperties.h"
#include "db/zdb3/Learners.h"
#include "db/StudyContext.h"
#include "tests/support/LearnerFixture.h"
#include "tests/support/ScriptedChooser.h"


namespace {

// Two learners with files of their own; the first is current, and the options in force
// have changed since its file was read.
class LearnerOptions : public LearnerFixture
{
protected:
    LearnerOptions()
    {
        first = AddLearner(QStringLiteral("first"), QStringLiteral("user01.ini"));
        // The second learner is stored with mode 3, which a change to it reports as profileMode.
        second = AddLearner(QStringLiteral("second"), QStringLiteral("user02.ini"), 3);
        WriteOptionFile(QStringLiteral("user01.ini"), 10);
        WriteOptionFile(QStringLiteral("user02.ini"), 25);
        context.uid = first;
        options[UserOption::DefaultQuestionCount].Set(37);
    }

    // A change takes its target from the stored user name, so that name is set before Apply runs.
    LearnerChange::Outcome ChangeTo(const QString &name)
    {
        system[SystemSetting::UserName].Set(name);
        return LearnerChange(store, system, options, context).Apply(chooser);
    }

    LearnerProperties PropertiesOf(const QString &name)
    {
        LearnerProperties properties(store, system, options, name, context.uid);
        EXPECT_TRUE(properties.Load()) << name.toStdString();
        return properties;
    }

    int first = -1;
    int second = -1;
    StudyContext context;
    ScriptedChooser chooser;
};

TEST_F(LearnerOptions, ChangeKeepsThePreviousOptionsThenReadsTheNewLearners)
{
    const LearnerChange::Outcome outcome = ChangeTo(QStringLiteral("second"));
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.uid, second);
    EXPECT_EQ(outcome.profileMode, 3);
    EXPECT_EQ(context.uid, second);
    // The 37 in force was written into the first learner's file, and the second learner's 25 was
    // then read.
    EXPECT_EQ(QuestionCountIn(QStringLiteral("user01.ini")), 37);
    EXPECT_EQ(InForce(), 25);
    EXPECT_TRUE(chooser.AskedNothing());
}

TEST_F(LearnerOptions, LearnerWithoutItsFileKeepsTheOptionsInForceAsItsFile)
{
    // A file that was removed, a profile that names none, and no profile at all.
    const int removed = AddLearner(QStringLiteral("removed"), QStringLiteral("gone.ini"));
    // A null file name for the profile, then a user added with no profile row at all.
    const int unnamed = AddLearner(QStringLiteral("unnamed"), QString());
    const int rowless = zdb3::AddUser(handle, QStringLiteral("rowless"));
    const struct
    {
        const char *name;
        int uid;
        QString file;
    } cases[] = {
        {"removed", removed, QStringLiteral("gone.ini")},
        {"unnamed", unnamed, QStringLiteral("user%1.ini").arg(unnamed, 2, 10, QChar(u'0'))},
        {"rowless", rowless, QStringLiteral("user%1.ini").arg(rowless, 2, 10, QChar(u'0'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A different count per case, id plus 40, shows that each learner's file was written from
        // the options in force at its own change.
        options[UserOption::DefaultQuestionCount].Set(c.uid + 40);
        const LearnerChange::Outcome outcome = ChangeTo(QString::fromUtf8(c.name));
        EXPECT_EQ(outcome.uid, c.uid);
        EXPECT_EQ(InForce(), c.uid + 40);
        EXPECT_EQ(Profile(c.uid).option_filename, c.file);
        EXPECT_EQ(QuestionCountIn(c.file), c.uid + 40);
        // None of these learners has a stored mode, so each reports -1.
        EXPECT_EQ(outcome.profileMode, -1);
    }
}

TEST_F(LearnerOptions, NameTheDatabaseLacksBecomesANewLearner)
{
    const LearnerChange::Outcome outcome = ChangeTo(QStringLiteral("new"));
    ASSERT_TRUE(outcome.changed);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, QStringLiteral("new")), outcome.uid);
    EXPECT_EQ(context.uid, outcome.uid);
    // A new learner keeps the 37 in force and gets a file holding it.
    EXPECT_EQ(InForce(), 37);
    EXPECT_EQ(QuestionCountIn(Profile(outcome.uid).option_filename), 37);
}

TEST_F(LearnerOptions, PropertiesListTheOptionFilesWithTheLearnersOwn)
{
    WriteOptionFile(QStringLiteral("shared.ini"), 5);
    WriteFileBytes(OptionFile(QStringLiteral("notes.txt")), "not an option file\n");
    const LearnerProperties properties = PropertiesOf(QStringLiteral("second"));
    EXPECT_EQ(properties.Name(), QStringLiteral("second"));
    EXPECT_EQ(properties.Mode(), 3);
    // Only .ini files are listed, so notes.txt is left out; user02.ini, the second learner's own
    // file, is at index 2.
    EXPECT_EQ(properties.OptionFileNames(),
              QStringList({QStringLiteral("shared.ini"), QStringLiteral("user01.ini"), QStringLiteral("user02.ini")}));
    EXPECT_EQ(properties.OptionFileIndex(), 2);

    zdb3::AddUser(handle, QStringLiteral("rowless"));
    // A learner without a profile row gets index 0 and mode -1, and nothing is told to the store.
    EXPECT_EQ(PropertiesOf(QStringLiteral("rowless")).OptionFileIndex(), 0);
    EXPECT_EQ(PropertiesOf(QStringLiteral("rowless")).Mode(), -1);
    EXPECT_TRUE(store.told.isEmpty());
}

TEST_F(LearnerOptions, AnotherLearnersNewFileLeavesTheOptionsInForce)
{
    // The second learner is not current, so only its profile changes: the values in force and both
    // files keep their numbers.
    EXPECT_TRUE(PropertiesOf(QStringLiteral("second")).Apply(4, QStringLiteral("user01.ini"), chooser));
    EXPECT_EQ(Profile(second).option_filename, QStringLiteral("user01.ini"));
    EXPECT_EQ(Profile(second).mid, 4);
    EXPECT_EQ(InForce(), 37);
    EXPECT_EQ(QuestionCountIn(QStringLiteral("user01.ini")), 10);
    EXPECT_EQ(QuestionCountIn(QStringLiteral("user02.ini")), 25);
}

TEST_F(LearnerOptions, CurrentLearnersNewFileExchangesTheOptionsAndIsShared)
{
    EXPECT_TRUE(PropertiesOf(QStringLiteral("first")).Apply(-1, QStringLiteral("user02.ini"), chooser));
    // Switching the current learner's file first saves the 37 in force to its old file, then reads
    // 25 from the new one.
    EXPECT_EQ(QuestionCountIn(QStringLiteral("user01.ini")), 37);
    EXPECT_EQ(InForce(), 25);
    EXPECT_EQ(Profile(first).option_filename, QStringLiteral("user02.ini"));
    EXPECT_EQ(Profile(first).mid, -1);

    // From now on the two learners read and write one file.
    options[UserOption::DefaultQuestionCount].Set(18);
    // Leaving the first learner writes the 18 into user02.ini, which the second learner then reads
    // back.
    ChangeTo(QStringLiteral("second"));
    EXPECT_EQ(QuestionCountIn(QStringLiteral("user02.ini")), 18);
    EXPECT_EQ(InForce(), 18);
}

TEST_F(LearnerOptions, FileThatCannotBeReadChangesNothing)
{
    // This file points a skin path at a place that does not exist, so loading it fails.
    WriteFileBytes(OptionFile(QStringLiteral("skinless.ini")), "[ZEL]\nconfig\\skin7-path=/nowhere/skin.lua\n");
    EXPECT_FALSE(PropertiesOf(QStringLiteral("first")).Apply(2, QStringLiteral("skinless.ini"), chooser));
    // The failure is reported once, and the profile and the options in force are left as they
    // were.
    EXPECT_EQ(store.told, QStringList{LearnerProperties::kLoadFailedMessage});
    EXPECT_EQ(Profile(first).option_filename, QStringLiteral("user01.ini"));
    EXPECT_EQ(Profile(first).mid, -1);
    EXPECT_EQ(InForce(), 37);
}

} // namespace
