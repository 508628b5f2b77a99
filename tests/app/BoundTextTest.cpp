/*
 * Parameterised tests that store each text from kTexts through the learner, folder, section,
 * element-property and question routines of a new database, then read or look it up again and
 * expect it unchanged. SetUp runs for every test and parameter: it creates a database file in a
 * fresh temporary folder, opens a connection and keeps one statement handle. Every routine and the
 * Text helper share that handle. The last test checks that such a text used as an answer still
 * matches exactly when other sets are searched for wrong choices.
 */
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementInfo.h"
#include "db/zdb3/ElementInfoStringProperty.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionListProperty.h"
#include "db/zdb3/QuestionStringProperty.h"
#include "db/zdb3/UserProperty.h"
#include "study/ChoiceCandidateQuery.h"
#include "tests/support/UpgradeFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/support/ModelRows.h"

// Names, answers and paths come from people and files: each place that writes or looks up
// such a text keeps it whole, whatever quotes and LIKE wildcards it holds.
namespace {

// Together the entries give both quoting and LIKE matching something to trip on: an apostrophe, a
// percent sign and underscores, an SQL-like fragment, doubled quotes with a backslash, and
// non-ASCII letters holding quotes.
const QString kTexts[] = {
    QStringLiteral("it's"), QStringLiteral("100% _sure_"), QStringLiteral("'; DROP TABLE question; --"),
    QStringLiteral("a''b\\c"), QStringLiteral("日本語の'名前'"),
};

class BoundText : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("bound.zeldb7"));
        CreateDatabaseAt(path, 83);
        connection.Open(path);
        handle = sqliteplus::NewStatement(connection);
    }

    QString Text(const QString &sql) const
    {
        QString out;
        // Runs raw SQL on the shared handle, for checks the routines under test do not offer, such
        // as the row count below.
        GetSqlStringOf(handle, out, sql);
        return out;
    }

    QTemporaryDir dir;
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
};

TEST_P(BoundText, LearnerNamesRoundTrip)
{
    const QString name = GetParam();
    const int uid = zdb3::AddUser(handle, name);
    ASSERT_GT(uid, 0);
    EXPECT_EQ(zdb3::GetUserName(handle, uid), name);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, name), uid);

    // Renaming to the name plus "2" must move the lookup to the new name, and the old name must
    // then give -1.
    ASSERT_TRUE(zdb3::RenameUser(handle, uid, name + QStringLiteral("2")));
    EXPECT_EQ(zdb3::GetUserIdByName(handle, name + QStringLiteral("2")), uid);
    EXPECT_EQ(zdb3::GetUserIdByName(handle, name), -1);

    zdb3::UserProperty profile(uid);
    profile.option_filename = name + QStringLiteral(".ini");
    ASSERT_TRUE(profile.Save(handle));
    ASSERT_TRUE(profile.Save(handle)) << "the second save takes the update";
    zdb3::UserProperty loaded(uid);
    ASSERT_TRUE(loaded.Load(handle));
    EXPECT_EQ(loaded.option_filename, name + QStringLiteral(".ini"));
}

TEST_P(BoundText, ElementNamesAndTextsRoundTrip)
{
    const QString name = GetParam();
    zdb3::Folder root(handle, 0);
    const int fid = root.CreateFolder(name);
    ASSERT_GT(fid, 0);
    // The section takes the same name as its folder, but each lookup is by parent id, so each
    // search finds only that parent's child.
    EXPECT_EQ(zdb3::GetChildIdByName(handle, 0, name), fid);
    const int sid = zdb3::Folder(handle, fid).CreateSection(name).GetSid();
    EXPECT_EQ(zdb3::GetChildIdByName(handle, fid, name), sid);
    EXPECT_EQ(zdb3::ElementInfo(handle, sid).GetName(), name);

    zdb3::ElementInfoStringProperty author(QStringLiteral("author"));
    author.SetString(name);
    ASSERT_TRUE(author.Save(handle, sid));
    EXPECT_EQ(zdb3::ElementInfo(handle, sid).GetAuthor(), name);
}

TEST_P(BoundText, QuestionTextsRoundTrip)
{
    const QString text = GetParam();
    const int qid = zdb3::CreateEmptyQuestion(handle);
    ASSERT_GT(qid, 0);
    {
        zdb3::Question question(handle, qid);
        // A second answer makes the list hold more than one item, while index 0 must still give
        // back the text.
        question.SetAnswerList({text, QStringLiteral("second")});
        question.SetQuestionList({text});
        question.SetHintList({text});
        question.SetDescriptionList({text});
        question.SetPronounceList({text});
        question.SetWavFileName(text);
        question.SetExt1(text);
        question.SetExt2(text);
        ASSERT_TRUE(question.Save());
    }
    zdb3::Question reread(handle, qid);
    EXPECT_EQ(reread.GetAnswer(0), text);
    EXPECT_EQ(reread.GetQuestion(0), text);
    EXPECT_EQ(reread.GetHint(0), text);
    EXPECT_EQ(reread.GetDescription(0), text);
    EXPECT_EQ(reread.GetPronounce(0), text);
    EXPECT_EQ(reread.GetWavFileName(), text);
    EXPECT_EQ(reread.GetExt1(), text);
    EXPECT_EQ(reread.GetExt2(), text);

    zdb3::QuestionStringProperty wav(QStringLiteral("wavfilename"));
    wav.SetString(text + QStringLiteral(".wav"));
    ASSERT_TRUE(wav.Save(handle, qid));
    zdb3::QuestionListProperty hints(QStringLiteral("hint"));
    // Two copies of the same text check that a duplicate stays in the list: GetHintCount must give
    // 2 and index 1 the text.
    hints.SetItems(handle, qid, {text, text});
    ASSERT_TRUE(hints.Save(handle, qid));
    zdb3::Question again(handle, qid);
    EXPECT_EQ(again.GetWavFileName(), text + QStringLiteral(".wav"));
    EXPECT_EQ(again.GetHintCount(), 2);
    EXPECT_EQ(again.GetHint(1), text);
    // One question was created, so the count must still be 1 after every save, whatever SQL the
    // text looks like.
    EXPECT_EQ(Text(QStringLiteral("SELECT count(*) FROM question")), QStringLiteral("1")) << "nothing injected";
}

TEST_P(BoundText, ChoicesFindOtherSetsByTheAnswer)
{
    // The asked question's own set offers nothing, so the sets holding another question of
    // the same answer offer their other questions as wrong choices.
    const QString text = GetParam();
    zdb3::Folder root(handle, 0);
    const int sidA = root.CreateSection(QStringLiteral("A")).GetSid();
    const int sidB = root.CreateSection(QStringLiteral("B")).GetSid();
    auto addQuestion = [&](const QString &answer, int sid) {
        const int qid = zdb3::CreateEmptyQuestion(handle);
        zdb3::Question q(handle, qid);
        q.SetAnswerList({answer});
        q.SetQuestionList({QStringLiteral("q")});
        EXPECT_TRUE(q.Save());
        EXPECT_TRUE(modelrows::AddToSet(handle, sid, qid));
        return qid;
    };
    // Set A holds the asked question; set B holds a question with the same answer and one answered
    // "other". Only "other" is expected back: neither the asked question nor its same-answer twin
    // in B is offered.
    const int asked = addQuestion(text, sidA);
    addQuestion(text, sidB);
    const int other = addQuestion(QStringLiteral("other"), sidB);
    EXPECT_EQ(ChoiceCandidateQuery(handle).Find(asked, text), std::vector<int>({other}));
}

INSTANTIATE_TEST_SUITE_P(QuotesAndWildcards, BoundText, ::testing::ValuesIn(kTexts));

} // namespace
