/*
 * Tests RunStarter::StartReply against the fakes and a scratch run-log database from
 * RunLogDatabase. Each start is either refused with a message, or hands its parameters to the
 * dialog and returns whether the run counted. The tests pin the order of the refusals: the run
 * lock first, then an empty question list, then the speech check for the mode, then the log id and
 * run id lookups. They also check that the lock is held only while the dialog runs, including
 * across a nested start and a thrown exception, and that finding the ids writes nothing.
 */
#include "RunLogDatabase.h"
#include "RunStartFakes.h"
#include "platform/CSingleInstanceMutex.h"
#include "study/RunStarter.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kRunLock = QString::fromLatin1(RunStarter::kRunLockName);
const QString kAlreadyRunning = QStringLiteral("既に回答中なので、回答できません。");
const QString kNoQuestions = QStringLiteral("問題がありません");
const QString kNoLogId = QStringLiteral("履歴IDが取得できませんでした");
const QString kNoRunId = QStringLiteral("学習回IDが取得できませんでした");

// Holds the run lock in a child process, as a second copy of the program in a run would.
class LockHeldByAnotherProcess
{
public:
    // A pipe carries one byte from the child, 'y' if it took the lock, so the constructor blocks
    // in read until the child has tried. The child then sleeps in pause, keeping the lock, until
    // the destructor kills it.
    LockHeldByAnotherProcess()
    {
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("pipe");
        child_ = fork();
        if (child_ == 0) {
            CSingleInstanceMutex held;
            const char answer = held.Acquire(kRunLock) ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            pause();
            _exit(0);
        }
        char answer = 0;
        held_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
        close(ready[1]);
    }
    // SIGKILL ends the paused child, which gives up the lock, and waitpid reaps it so later tests
    // find the lock free.
    ~LockHeldByAnotherProcess()
    {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    bool Held() const { return held_; }

private:
    pid_t child_ = -1;
    bool held_ = false;
};

class RunStarterTest : public RunLogDatabase
{
protected:
    // Builds a fresh starter on every call over the fixture's shared fakes, so shown messages,
    // asked modes and dialog runs add up across calls within one test.
    bool Start(const std::vector<int> &qids = {101, 102}, const QString &title = QStringLiteral("単語"))
    {
        RunStarter starter(connection, context, options, messages, speech, dialog);
        return starter.StartReply(title, qids);
    }

    RuntimeTestEnvironment runtime;
    StudyContext context = Context(0);
    RunStarter::Options options;
    FixedSpeechCheck speech;
    ScriptedStudyDialog dialog;
};

TEST_F(RunStarterTest, RefusesWhileAnotherProcessRuns)
{
    LockHeldByAnotherProcess other;
    ASSERT_TRUE(other.Held());
    speech.allowed = false;
    // The empty question list and the refused speech check would each stop a start too, so seeing
    // only kAlreadyRunning proves the lock is tested first.
    EXPECT_FALSE(Start({}));
    EXPECT_EQ(messages.shown, QStringList{kAlreadyRunning}) << "the lock is tested before everything else";
    EXPECT_TRUE(speech.asked.empty());
    EXPECT_EQ(dialog.runs, 0);
}

TEST_F(RunStarterTest, RefusesASecondRunWhileOneIsUnderWay)
{
    bool nested = true;
    // The nested start runs while the outer one still holds the lock, so it must be refused with
    // kAlreadyRunning and must not open a second dialog.
    dialog.during = [&](StudyRunParams &) {
        EXPECT_TRUE(CSingleInstanceMutex::IsHeldElsewhere(kRunLock)) << "held while the dialog runs";
        RunStarter second(connection, context, options, messages, speech, dialog);
        nested = second.StartReply(QStringLiteral("別の実行"), {103});
        return StudyDialogOutcome{true, false};
    };
    EXPECT_TRUE(Start());
    EXPECT_FALSE(nested);
    EXPECT_EQ(messages.shown, QStringList{kAlreadyRunning});
    EXPECT_EQ(dialog.runs, 1);
    // Once the outer start has returned, the lock must be free again.
    EXPECT_FALSE(CSingleInstanceMutex::IsHeldElsewhere(kRunLock));
}

// One refusal: the question ids, whether speech is allowed, a table to drop so its id lookup fails
// (null drops none), the messages expected, and whether the speech check must have been asked.
struct RefusalCase
{
    const char *name;
    std::vector<int> qids;
    bool speechAllowed;
    const char *dropTable;
    QStringList expected;
    bool speechAsked;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class RunStarterRefusalTest : public RunStarterTest, public ::testing::WithParamInterface<RefusalCase>
{
};

// Each refusal in the order the start tests them, in dictation mode; the lock is free
// again after every one.
TEST_P(RunStarterRefusalTest, ShowsItsMessageAndRunsNothing)
{
    const RefusalCase &c = GetParam();
    speech.allowed = c.speechAllowed;
    if (c.dropTable)
        Exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(c.dropTable)));
    // Every case runs in mode 6, so a case that reaches the speech check must have asked it with
    // 6.
    context.mid = 6;

    EXPECT_FALSE(Start(c.qids));
    EXPECT_EQ(messages.shown, c.expected);
    EXPECT_EQ(speech.asked, c.speechAsked ? std::vector<int>{6} : std::vector<int>{});
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_FALSE(CSingleInstanceMutex::IsHeldElsewhere(kRunLock));
}

// The first case refuses speech as well, yet shows only kNoQuestions and never asks, so the
// question check comes first. The dictation case shows nothing through messages even with log_id
// dropped, so the speech refusal comes before any id lookup.
INSTANTIATE_TEST_SUITE_P(
    InOrder, RunStarterRefusalTest,
    ::testing::Values(RefusalCase{"NoQuestionsBeforeTheSpeechCheck", {}, false, nullptr, {kNoQuestions}, false},
                      // The log id table is gone: looking an id up would show its message.
                      RefusalCase{"DictationWithoutVoiceBeforeAnyIdIsLookedUp", {101}, false, "log_id", {}, true},
                      RefusalCase{"LogIdsCannotBeRead", {101}, true, "log_id", {kNoLogId}, true},
                      RefusalCase{"RunIdsCannotBeRead", {101}, true, "daily_log", {kNoRunId}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// One id case: SQL rows inserted before the start, then the log id and run id the dialog must
// receive.
struct IdCase
{
    const char *name;
    std::vector<const char *> rows;
    int lid;
    int did;
};

void PrintTo(const IdCase &c, std::ostream *os)
{
    *os << c.name;
}

class RunStarterIdTest : public RunStarterTest, public ::testing::WithParamInterface<IdCase>
{
};

TEST_P(RunStarterIdTest, FindsOrAllocatesTheIdsWithoutWritingThem)
{
    for (const char *row : GetParam().rows)
        Exec(QString::fromLatin1(row));
    // The snapshot is taken after the inserts, so only the start itself could change it.
    const QStringList before = Dump();

    EXPECT_TRUE(Start());
    EXPECT_EQ(dialog.lastParams.lid, GetParam().lid);
    EXPECT_EQ(dialog.lastParams.did, GetParam().did);
    EXPECT_EQ(Dump(), before) << "the run's records write the ids, not the start";
}

// Daily_log ids 7 and 2 give run id 8, one past the largest even though lower ids are free. Log_id
// row (5,1,2,0) is taken as 5, while (9,1,2,3), differing only in its last column, is not. With no
// row taken, the new log id is 6, one past the largest 5 rather than past the last inserted 2.
// Empty tables give 0 for both.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunStarterIdTest,
    ::testing::Values(IdCase{"EmptyTablesStartAtZero", {}, 0, 0},
                      IdCase{"NextRunAfterTheLargestThoughLowerIdsAreFree",
                             {"INSERT INTO daily_log VALUES(7,9,0,0,0,'','')",
                              "INSERT INTO daily_log VALUES(2,9,0,0,0,'','')"},
                             0, 8},
                      IdCase{"TheLearnersOwnLogIdOfTheSetAndMode",
                             {"INSERT INTO log_id VALUES(5,1,2,0)", "INSERT INTO log_id VALUES(9,1,2,3)"}, 5, 0},
                      IdCase{"ANewCombinationGetsOnePastTheLargest",
                             {"INSERT INTO log_id VALUES(5,1,2,3)", "INSERT INTO log_id VALUES(2,7,2,0)"}, 6, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The randomMistakeReply option arrives as shuffleReview and the mode comes from context.mid. The
// question ids keep the caller's order rather than being sorted.
TEST_F(RunStarterTest, HandsTheRunToTheDialog)
{
    context.mid = 3;
    options.randomMistakeReply = true;
    EXPECT_TRUE(Start({103, 101, 102}, QStringLiteral("英語/単語")));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.lastParams.qids, (std::vector<int>{103, 101, 102}));
    EXPECT_EQ(dialog.lastParams.title, QStringLiteral("英語/単語"));
    EXPECT_EQ(dialog.lastParams.mode, 3);
    EXPECT_TRUE(dialog.lastParams.shuffleReview);
    EXPECT_EQ(speech.asked, std::vector<int>{3});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RunStarterTest, OnlyAnAcceptedRunThatWasNotAbortedCounts)
{
    // Outcomes are {accepted, aborted}: only accepted and not aborted returns true, and the lock
    // is free again after every outcome.
    const struct
    {
        StudyDialogOutcome outcome;
        bool result;
    } cases[] = {{{true, false}, true}, {{true, true}, false}, {{false, false}, false}};
    for (const auto &c : cases) {
        dialog.outcome = c.outcome;
        EXPECT_EQ(Start(), c.result) << c.outcome.accepted << c.outcome.aborted;
        EXPECT_FALSE(CSingleInstanceMutex::IsHeldElsewhere(kRunLock));
    }
}

// The lock is released even when the dialog throws, and the std::runtime_error still reaches the
// caller.
TEST_F(RunStarterTest, ReleasesTheLockWhenTheDialogThrows)
{
    dialog.during = [](StudyRunParams &) -> StudyDialogOutcome { throw std::runtime_error("dialog failed"); };
    EXPECT_THROW(Start(), std::runtime_error);
    EXPECT_FALSE(CSingleInstanceMutex::IsHeldElsewhere(kRunLock));
}

} // namespace
