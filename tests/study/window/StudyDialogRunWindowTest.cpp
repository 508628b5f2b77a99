#include "StudyWindowFixture.h"

#include "db/sqliteplus/SqliteCursor.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/WaitUntil.h"

#include <set>

// A short set answered in each of the seven modes through the window: the question shown,
// one mistake among right answers, the review rounds it brings, the judge messages and
// sounds, the figures handed to the result dialog and the records written afterwards.

namespace {

struct ModeCase
{
    int mode;
    // The text the prompt shows for question 201 (りんご / apple), once it may be seen.
    const char *prompt;
};

class StudyDialogInEveryMode : public StudyWindowTest, public ::testing::WithParamInterface<ModeCase>
{
protected:
    // The run's counts of each question: nc1, ni1, nc2, ni2.
    QString CountsOf(int qid)
    {
        sqliteplus::CursorPtr row = handle->Query(
            SqlFormatArgs(u"SELECT nc1, ni1, nc2, ni2 FROM daily_question_log WHERE did=%d AND qid=%d", kDid, qid));
        if (!row->Next())
            return QStringLiteral("none");
        return QStringLiteral("%1 %2 %3 %4")
            .arg(row->GetInt(0))
            .arg(row->GetInt(1))
            .arg(row->GetInt(2))
            .arg(row->GetInt(3));
    }
};

TEST_P(StudyDialogInEveryMode, AMistakeIsReviewedTwiceAndTheRunIsRecorded)
{
    const ModeCase c = GetParam();
    const QString share = QString::fromLocal8Bit(qgetenv("ZEL_SHARE_DIR"));
    CStudyDlg &dialog = Open(c.mode);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("果物 - Zelvo"));
    EXPECT_EQ(Label("judgeMessage"), QStringLiteral("まもなく始まります。がんばってください！"));
    WaitForQuestion();
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Engine().CurrentQid(), 201);
    if (c.mode == StudyMode::kDictation) {
        EXPECT_FALSE(Control(CStudyDlgControls::kPromptId)->isVisible()) << "dictation is heard, not read";
        EXPECT_EQ(sound_.spoken.value(0), QStringLiteral("apple"));
    } else {
        EXPECT_TRUE(Control(CStudyDlgControls::kPromptId)->isVisible());
        EXPECT_EQ(TextOf(CStudyDlgControls::kPromptId), QString::fromUtf8(c.prompt));
    }
    if (StudyMode::IsFourChoice(c.mode)) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Control(CStudyDlgControls::kFirstChoiceTextId + i)->isVisible());
            EXPECT_FALSE(TextOf(CStudyDlgControls::kFirstChoiceTextId + i).isEmpty());
        }
    }
    EXPECT_EQ(Control(CStudyDlgControls::kAnswerBoxId)->isVisible(), StudyMode::IsTyped(c.mode));

    Answer(true);
    EXPECT_EQ(sound_.played.value(0), share + QStringLiteral("/data/Correct.wav"));
    Answer(false);
    EXPECT_TRUE(sound_.played.contains(share + QStringLiteral("/data/Incorrect.wav")));
    Answer(true);
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Engine().CurrentQid(), 202);
    EXPECT_EQ(Label("instruction"), QStringLiteral("間違えた問題をもう１度訳そう！！"));
    Answer(true);
    ASSERT_FALSE(Ended());
    EXPECT_EQ(Label("instruction"), QStringLiteral("間違えた問題を さらに もう一度訳そう！！"));
    Answer(true);

    ASSERT_TRUE(Ended());
    EXPECT_EQ(dialog.RunEnd(), StudyRunEnd::Saved);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    ASSERT_EQ(result_.shown, 1);
    EXPECT_TRUE(result_.overStudyWindow);
    EXPECT_EQ(result_.mode, c.mode);
    EXPECT_EQ(result_.counters.rightAll, 4);
    EXPECT_EQ(result_.counters.wrongAll, 1);
    EXPECT_EQ(result_.counters.rightFirst, 2);
    EXPECT_EQ(result_.counters.wrongFirst, 1);
    EXPECT_EQ(result_.counters.rightReview1, 1);
    EXPECT_EQ(result_.counters.rightReview2, 1);
    EXPECT_EQ(result_.points, Engine().Points());
    EXPECT_GT(result_.points, 0);
    EXPECT_EQ(result_.keystrokes > 0, StudyMode::IsTyped(c.mode)) << "typed keys are counted";

    EXPECT_EQ(CountsOf(201), QStringLiteral("1 0 0 0"));
    EXPECT_EQ(CountsOf(202), QStringLiteral("0 1 2 0"));
    EXPECT_EQ(CountsOf(203), QStringLiteral("1 0 0 0"));
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM daily_log WHERE did=%d AND lid=%d AND EndTime>=StartTime "
                                  u"AND StartTime>0",
                                  kDid, kLid)),
              1);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM log_id WHERE lid=%d AND uid=%d AND eid=%d AND mid=%d", kLid,
                                  kUid, kSid, c.mode)),
              1);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM question_log WHERE uid=%d AND mid=%d", kUid, c.mode)), 3);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join(u'\n').toStdString();
}

// Another program (the editor saving a set) holds the database's write lock when the run
// ends: the window keeps turning its event loop while the question put in the trash box and
// the run's records wait for the lock, and both land, the run whole with its points, once
// the lock is let go.
TEST_F(StudyWindowTest, TheRunWaitsForAnotherWritersLockWithoutFreezingTheWindow)
{
    CStudyDlg &dialog = Open(StudyMode::kTypeEnglish, {201, 202});
    WaitForQuestion();
    Engine().MarkCurrentForTrash();
    Answer(true);

    sqliteplus::Connection editor;
    editor.Open(dir.filePath(QStringLiteral("model.zeldb7")));
    const sqliteplus::StatementPtr editorHandle = sqliteplus::NewStatement(editor);
    ASSERT_TRUE(BeginTransaction(editorHandle));
    Type(Engine().Answers().GetText(0));
    QTRY_VERIFY_WITH_TIMEOUT(State() == StudyState::End, 2000);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 25, 2000);
    EXPECT_FALSE(Ended()) << "the run ended while the lock was still held";
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash")), 0);
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_TRUE(CommitTransaction(editorHandle));
    WaitForEnd();
    EXPECT_EQ(dialog.RunEnd(), StudyRunEnd::Saved);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM daily_log WHERE did=%d", kDid)), 1);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM question_log WHERE uid=%d", kUid)), 2);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM section WHERE sid=%d AND qid=201", kSid)), 0);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM section WHERE sid=%d AND qid=202", kSid)), 1);
    EXPECT_EQ(Count(SqlFormatArgs(u"SELECT count(*) FROM section_trash t JOIN daily_log d ON t.delete_date=d.EndTime "
                                  u"WHERE t.sid=%d AND t.qid=201 AND d.did=%d",
                                  kSid, kDid)),
              1)
        << "dated at the run's end";
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join(u'\n').toStdString();
    ASSERT_GE(points_.Find(QStringLiteral("hanako")), 0);
    EXPECT_EQ(points_.At(points_.Find(QStringLiteral("hanako"))).PendingTotal().Correct(), 2);
}

// Another program holds the database exclusively as the third question is answered: the
// next question waits for it, the window keeps answering its events and says why it waits,
// and once the lock frees the question is shown and the run asks every question, where
// each read waited the busy time-out on the window's thread and the question was passed over.
TEST_F(StudyWindowTest, TheNextQuestionWaitsForAnotherProgramsLockWhileTheWindowKeepsAnswering)
{
    for (int mode : {StudyMode::kTypeEnglish, StudyMode::kChooseEnglish}) {
        SCOPED_TRACE(mode);
        CStudyDlg &dialog = Open(mode, {201, 202, 203, 204});
        WaitForQuestion();
        std::set<int> asked;
        for (int answered = 0; answered < 2; ++answered) {
            asked.insert(Engine().CurrentQid());
            Answer(true);
        }
        asked.insert(Engine().CurrentQid());

        sqliteplus::Connection other;
        other.Open(dir.filePath(QStringLiteral("model.zeldb7")));
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("BEGIN EXCLUSIVE")));
        EventLoopStall meter;
        meter.Start();
        if (StudyMode::IsFourChoice(mode))
            Press(Qt::Key(Qt::Key_1 + Engine().Choices().rightPosition));
        else
            Type(Engine().Answers().GetText(0));
        ASSERT_TRUE(WaitUntil([&] { return Engine().WaitsForDatabase() || Ended(); }, 10000));
        // A few tries at the question while the lock is held.
        const int until = meter.Ticks() + 3 * kRetryIntervalMsec / 5;
        ASSERT_TRUE(WaitUntil([&] { return meter.Ticks() >= until; }, 60000));
        EXPECT_LT(meter.Longest(), sqliteplus::Connection::kBusyTimeoutMsec / 2);
        RecordProperty(mode == StudyMode::kTypeEnglish ? "longest_stall_msec_typed" : "longest_stall_msec_choice",
                       int(meter.Longest()));
        EXPECT_TRUE(Engine().WaitsForDatabase());
        EXPECT_EQ(Label("judgeMessage"), StudyEngine::kDatabaseWaitNote);
        EXPECT_EQ(Judged(), 3);
        EXPECT_TRUE(dialog.isVisible());

        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT")));
        WaitForQuestion();
        ASSERT_FALSE(Ended());
        EXPECT_NE(Label("judgeMessage"), StudyEngine::kDatabaseWaitNote);
        asked.insert(Engine().CurrentQid());
        Answer(true);
        WaitForEnd();
        EXPECT_EQ(asked, (std::set<int>{201, 202, 203, 204}));
        EXPECT_EQ(result_.questions, 4);
        EXPECT_EQ(result_.counters.rightAll, 4);
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.join(u'\n').toStdString();
    }
}

// Escape while the next question waits for another program's lock ends the run as it does
// during a question: the run's answers are kept and land once the lock frees.
TEST_F(StudyWindowTest, EscapeWhileTheNextQuestionWaitsForTheDatabaseEndsTheRun)
{
    Open(StudyMode::kTypeEnglish, {201, 202, 203});
    WaitForQuestion();
    sqliteplus::Connection other;
    other.Open(dir.filePath(QStringLiteral("model.zeldb7")));
    ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("BEGIN EXCLUSIVE")));
    Type(Engine().Answers().GetText(0));
    ASSERT_TRUE(WaitUntil([&] { return Engine().WaitsForDatabase(); }, 10000));
    Press(Qt::Key_Escape);
    EXPECT_EQ(State(), StudyState::End);
    EXPECT_FALSE(Engine().WaitsForDatabase());
    ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("COMMIT")));
    WaitForEnd();
    EXPECT_EQ(Dialog().RunEnd(), StudyRunEnd::Saved);
    EXPECT_EQ(result_.questions, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, StudyDialogInEveryMode,
                         ::testing::Values(ModeCase{0, "りんご"}, ModeCase{1, "apple"}, ModeCase{2, "apple"},
                                           ModeCase{3, "りんご"}, ModeCase{4, "りんご"}, ModeCase{5, "apple"},
                                           ModeCase{6, ""}),
                         [](const ::testing::TestParamInfo<ModeCase> &info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

} // namespace
