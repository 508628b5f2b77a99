#include "tests/support/EditorDocFixture.h"

#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

using Rows = std::vector<int>;

class CZelEditorDocTest : public EditorDocFixture
{
};

TEST_F(CZelEditorDocTest, OpeningASetGivesItsRowsAnEmptyRowAndTheTitle)
{
    auto doc = Open(QStringLiteral("5"));
    EXPECT_EQ(doc->sid, 5);
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("F/S [2]"));
    EXPECT_EQ(port.recent, QList<int>{5});
    EXPECT_EQ(port.status, QStringLiteral("Ready")); // the progress text is taken back
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(CZelEditorDocTest, PathTextsGiveTheirTrailingDigits)
{
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("123")), 123);
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("x/y : 123")), 123);
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("set123")), 123);
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("x : -1")), 1); // why callers refuse such texts
    EXPECT_EQ(CZelEditorDoc::IdFromPathText(QStringLiteral("abc")), -1);
}

TEST_F(CZelEditorDocTest, IdsBelowOneAreRefusedAsNames)
{
    for (const QString &path : {QStringLiteral("0"), QStringLiteral("abc")}) {
        port.messages.clear();
        auto doc = Open(path);
        EXPECT_EQ(port.messages, QStringList{path + QStringLiteral("|ID が不正です")});
        EXPECT_TRUE(doc->GetPathName().isEmpty());
        EXPECT_EQ(doc->qid_table, Rows{-1});
    }
}

TEST_F(CZelEditorDocTest, ASecondLoadShowsPercentagesOfTheFirst)
{
    Exec(QStringLiteral("BEGIN"));
    for (int qid = 1000002; qid < 1003000; ++qid)
        AddToSet(5, qid);
    Exec(QStringLiteral("COMMIT"));
    Open(QStringLiteral("5"));
    ASSERT_FALSE(port.statusHistory.isEmpty());
    EXPECT_TRUE(port.statusHistory.first().endsWith(QStringLiteral("(0)")));
    port.statusHistory.clear();
    Open(QStringLiteral("5"));
    EXPECT_TRUE(port.statusHistory.first().endsWith(QStringLiteral("(0.0 %)"))) << port.statusHistory.first().toStdString();
}

TEST_F(CZelEditorDocTest, SavingRunsTheStatementsInOrderAndRenumbersAfterCommit)
{
    auto doc = Open(QStringLiteral("5"));
    doc->qid_table.insert(doc->qid_table.begin(), doc->NextNewId()); // -2 in front
    doc->EditedQuestion(-2)->SetAnswerList({QStringLiteral("new")});
    doc->SetModifiedFlag();
    statements.clear();

    ASSERT_TRUE(doc->DoFileSave());
    const QStringList verbs = Verbs();
    const QStringList expectedHead = {QStringLiteral("BEGIN")};
    EXPECT_EQ(verbs.first(), QStringLiteral("BEGIN"));
    EXPECT_EQ(verbs.count(QStringLiteral("INSERT question")), 2);
    EXPECT_EQ(verbs.count(QStringLiteral("UPDATE question")), 1);
    EXPECT_GE(verbs.count(QStringLiteral("INSERT section")), 1);
    const int del = verbs.indexOf(QStringLiteral("DELETE section"));
    EXPECT_GT(del, verbs.lastIndexOf(QStringLiteral("INSERT question")));
    EXPECT_GT(verbs.indexOf(QStringLiteral("UPDATE question")), verbs.lastIndexOf(QStringLiteral("INSERT section")));
    EXPECT_GT(verbs.indexOf(QStringLiteral("UPDATE element_info")), verbs.indexOf(QStringLiteral("UPDATE question")));
    EXPECT_EQ(verbs.last(), QStringLiteral("COMMIT"));

    EXPECT_EQ(doc->qid_table, (Rows{1000002, 1000000, 1000001, 1000003}));
    EXPECT_TRUE(doc->ChangedQuestions.empty());
    EXPECT_EQ(doc->new_qid_counter, 0);
    EXPECT_EQ(zdb3::LoadQuestion(handle, 1000002).GetAnswer(0), QStringLiteral("new"));
    EXPECT_GT(Count(QStringLiteral("SELECT utime FROM element_info WHERE eid=5")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT ctime FROM element_info WHERE eid=5")),
              Count(QStringLiteral("SELECT utime FROM element_info WHERE eid=5")));
}

TEST_F(CZelEditorDocTest, AnUnmodifiedDocumentSavesWithoutSql)
{
    auto doc = Open(QStringLiteral("5"));
    statements.clear();
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(statements.isEmpty());
}

TEST_F(CZelEditorDocTest, AFailedUpdateRollsBackKeepsTheNewIdsAndALaterSaveWorks)
{
    auto doc = Open(QStringLiteral("5"));
    doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
    doc->SetModifiedFlag();
    Exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON question BEGIN SELECT RAISE(ABORT, 'no'); END"));

    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(port.messages, QStringList{QStringLiteral("|保存に失敗しました\n\n qid : 1000002")});
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
    ASSERT_EQ(doc->ChangedQuestions.count(-1), 1u);
    EXPECT_EQ(doc->ChangedQuestions[-1]->GetQid(), -1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section")), 2);

    Exec(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, 1000002}));
    EXPECT_EQ(zdb3::LoadQuestion(handle, 1000002).GetAnswer(0), QStringLiteral("typed"));
}

TEST_F(CZelEditorDocTest, AFailedCommitLeavesTheDocumentAsItWasAndALaterSaveWorks)
{
    auto doc = Open(QStringLiteral("5"));
    doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("typed")});
    doc->SetModifiedFlag();
    // A commit hook that refuses turns the COMMIT into a failure.
    sqlite3_commit_hook(connection.Handle(), [](void *) { return 1; }, nullptr);
    EXPECT_FALSE(doc->DoFileSave());
    sqlite3_commit_hook(connection.Handle(), nullptr, nullptr);
    EXPECT_EQ(port.messages, QStringList{QStringLiteral("|保存に失敗しました\n\n コミット失敗")});
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
    EXPECT_EQ(doc->ChangedQuestions.count(-1), 1u);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 2);

    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(zdb3::LoadQuestion(handle, doc->qid_table.back()).GetAnswer(0), QStringLiteral("typed"));
}

TEST_F(CZelEditorDocTest, AFailedNewQuestionNamesTheRow)
{
    auto doc = Open(QStringLiteral("5"));
    doc->SetModifiedFlag();
    Exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON question BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(port.messages, QStringList{QStringLiteral("|ユーザ問題の追加に失敗しました\n\n qid : -1")});
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, -1}));
}

TEST_F(CZelEditorDocTest, ClosingTrimsEmptyRowsAtTheEndInOneTransaction)
{
    AddQuestion(modelrows::Question(1000002), 5);
    AddQuestion(modelrows::Question(1000003), 5);
    auto doc = Open(QStringLiteral("5"));
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001, 1000002, 1000003})); // ends empty already
    statements.clear();
    doc->OnCloseDocument();
    EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=5")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM question")), 4);
    EXPECT_EQ(Verbs().count(QStringLiteral("BEGIN")), 1);
}

TEST_F(CZelEditorDocTest, TheSaveQuestionsThreeAnswers)
{
    struct Case
    {
        EditorDocPort::SaveAnswer answer;
        bool closes;
        int storedRows;
    };
    for (const Case &c : {Case{EditorDocPort::SaveAnswer::Yes, true, 3}, Case{EditorDocPort::SaveAnswer::No, true, 2},
                          Case{EditorDocPort::SaveAnswer::Cancel, false, 2}}) {
        Exec(QStringLiteral("DELETE FROM section WHERE sid=5 AND qid>1000001"));
        auto doc = Open(QStringLiteral("5"));
        doc->EditedQuestion(-1)->SetAnswerList({QStringLiteral("x")});
        doc->SetModifiedFlag();
        port.answer = c.answer;
        port.questions.clear();
        EXPECT_EQ(doc->SaveModified(), c.closes);
        EXPECT_EQ(port.questions, QStringList{QStringLiteral("F/S への変更を保存しますか？")});
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=5")), c.storedRows);
        if (c.answer == EditorDocPort::SaveAnswer::No) {
            EXPECT_EQ(doc->qid_table, (Rows{1000000, 1000001}));
        }
        if (c.answer == EditorDocPort::SaveAnswer::Cancel) {
            EXPECT_TRUE(doc->IsModified());
        }
    }
}
