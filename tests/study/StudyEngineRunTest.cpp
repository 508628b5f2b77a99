/*
 * Drives StudyEngine through whole runs in a StudyEngineHarness. The harness has fake questions, a
 * clock, timers, a view and a run-end recorder. Each test adds the fruit questions, calls Begin,
 * scripts answers with Answer or Type, and then checks the qids asked in order, the rounds, the
 * points, the counters, and what the run end saved and closed with. The parameterised tests repeat
 * the same runs in every mode with that mode's points. The other tests cover the mistake limit,
 * shuffled reviews, questions that are held or unreadable, the exit command, failed saves,
 * keystrokes, trash marks and cancelling.
 */
#include "StudyEngineFakes.h"

// Whole runs, scripted answer by answer: the order of the questions, the rounds, the points,
// the counts of each question and how the run ends.

namespace {

using Qids = std::vector<int>;

// Registers qids 1 to 5 with one question text and one answer each. A test passes only the qids
// its run asks, so the other entries are never read.
void AddFruit(FakeQuestions &questions)
{
    questions.Add(1, {QStringLiteral("りんご")}, {QStringLiteral("apple")});
    questions.Add(2, {QStringLiteral("みかん")}, {QStringLiteral("orange")});
    questions.Add(3, {QStringLiteral("ぶどう")}, {QStringLiteral("grape")});
    questions.Add(4, {QStringLiteral("もも")}, {QStringLiteral("peach")});
    questions.Add(5, {QStringLiteral("なし")}, {QStringLiteral("pear")});
}

// Points of one answer by mode: right and wrong in the first round, right in a review.
struct ModePoints
{
    // Mode number handed to the harness; the instantiation also uses it to name each test, as
    // Mode0 to Mode6.
    int mode;
    int rightFirst;
    int wrongFirst;
    int rightReview;
};

// Empty fixture: each TEST_P below runs once for each ModePoints listed in the instantiation.
class StudyRunInEveryMode : public ::testing::TestWithParam<ModePoints>
{
};

TEST_P(StudyRunInEveryMode, AMistakeIsReviewedInBothReviewRounds)
{
    const ModePoints p = GetParam();
    StudyEngineHarness run(p.mode, {1, 2, 3});
    AddFruit(run.questions);
    run.Begin();
    StudyEngine &engine = run.Engine();
    EXPECT_EQ(engine.Round(), StudyRound::First);
    run.Answer(true);
    run.Answer(false);
    run.Answer(true);
    // Right, wrong, right empties the first round. Its one mistake, qid 2, makes review 1, a round
    // of one question.
    EXPECT_EQ(engine.Round(), StudyRound::Review1);
    EXPECT_EQ(engine.ReviewPasses1(), 1);
    EXPECT_EQ(engine.QuestionsInRound(), 1);
    run.Answer(true);
    // A right answer leaves review 1 with no mistakes of its own, so review 2 asks every
    // first-round mistake again, which is qid 2 once more.
    EXPECT_EQ(engine.Round(), StudyRound::Review2);
    run.Answer(true);

    EXPECT_EQ(run.asked, (Qids{1, 2, 3, 2, 2}));
    EXPECT_EQ(engine.State(), StudyState::End);
    // In mode 0 this is 2·100 + 10 + 2·66 = 342. A first round with a mistake earns no fifth more,
    // unlike the all-right run tested below.
    EXPECT_EQ(engine.Points(), 2 * p.rightFirst + p.wrongFirst + 2 * p.rightReview) << "no bonus after a review";
    const ScoreCounters &c = engine.Counters();
    EXPECT_EQ(c.rightFirst, 2);
    EXPECT_EQ(c.wrongFirst, 1);
    EXPECT_EQ(c.rightReview1, 1);
    EXPECT_EQ(c.rightReview2, 1);
    EXPECT_EQ(c.rightAll, 4);
    EXPECT_EQ(c.wrongAll, 1);

    ASSERT_EQ(run.runEnd.saves, 1);
    const auto &q = run.runEnd.savedQuestions;
    ASSERT_EQ(q.size(), 3u);
    // The tuples follow the script: qid 1 was answered right once, and qid 2 was answered wrong
    // once and then right in both reviews.
    EXPECT_EQ(std::tie(q.at(1).nc1, q.at(1).ni1, q.at(1).nc2, q.at(1).ni2), std::make_tuple(1, 0, 0, 0));
    EXPECT_EQ(std::tie(q.at(2).nc1, q.at(2).ni1, q.at(2).nc2, q.at(2).ni2), std::make_tuple(0, 1, 2, 0));
    EXPECT_EQ(run.runEnd.savedPoints, engine.Points());
    EXPECT_EQ(run.runEnd.results, 1);
    // closed records each way the run ended; exactly one Saved entry means the run closed once.
    EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
    EXPECT_GT(engine.Log().StartTime, 0);
    EXPECT_GE(engine.Log().EndTime, engine.Log().StartTime);
}

// Another program holds the database as the first and the third question are to be read:
// each waits, with nothing to answer and the note said, is tried again on its timer and is
// asked once it can be read, instead of being passed over; the run asks every question.
TEST_P(StudyRunInEveryMode, AQuestionTheDatabaseKeepsWaitsAndIsAskedOnceItCanBeRead)
{
    const ModePoints p = GetParam();
    StudyEngineHarness run(p.mode, {1, 2, 3});
    AddFruit(run.questions);
    // Each pass checks that the engine waits in Init with every input disabled and the retry timer
    // set to kRetryIntervalMsec. It then tries a choice, a card OK and a typed answer, all of
    // which must leave the judged count captured on entry unchanged. Finally it advances the clock
    // one interval and fires the wait timer so the engine tries the read again.
    const auto waitOut = [&run](int heldTries) {
        const int judged = run.Engine().Counters().rightAll + run.Engine().Counters().wrongAll;
        for (int tried = 0; tried < heldTries; ++tried) {
            SCOPED_TRACE(tried);
            EXPECT_TRUE(run.Engine().WaitsForDatabase());
            EXPECT_EQ(run.Engine().State(), StudyState::Init);
            EXPECT_EQ(run.view.shown.judgeMessage, StudyEngine::kDatabaseWaitNote);
            EXPECT_FALSE(run.view.shown.answerBoxEnabled);
            EXPECT_FALSE(run.view.shown.acceptEnabled);
            EXPECT_FALSE(run.view.shown.cardJudgeButtonsEnabled);
            // Compared with a value-initialised container of the same type, so no choice button
            // may be listed as enabled.
            EXPECT_EQ(run.view.shown.choiceButtonEnabled, (decltype(run.view.shown.choiceButtonEnabled){}));
            EXPECT_EQ(run.timers.running[StudyEngine::kDatabaseWaitTimer], kRetryIntervalMsec);
            // Nothing the learner does answers a question that is not shown.
            run.Engine().Choose(0);
            run.Engine().CardOk();
            run.Type(QStringLiteral("apple"));
            EXPECT_EQ(run.Engine().Counters().rightAll + run.Engine().Counters().wrongAll, judged);
            run.clock.Advance(kRetryIntervalMsec);
            run.Fire(StudyEngine::kDatabaseWaitTimer);
        }
    };

    // With two held tries, the engine shows qid 1 only after the second fired retry, as the checks
    // after waitOut(2) expect.
    run.questions.heldTries = 2;
    run.Begin();
    // reads stays empty, so no read of qid 1 was recorded while it was held.
    EXPECT_TRUE(run.questions.reads.empty());
    waitOut(2);
    EXPECT_FALSE(run.Engine().WaitsForDatabase());
    EXPECT_FALSE(run.timers.IsRunning(StudyEngine::kDatabaseWaitTimer));
    EXPECT_EQ(run.Engine().State(), StudyState::Reply);
    EXPECT_EQ(run.Engine().CurrentQid(), 1);
    EXPECT_NE(run.view.shown.judgeMessage, StudyEngine::kDatabaseWaitNote);
    // The answer time counts from when the question is shown, not from its first try.
    run.clock.Advance(1200);
    run.Answer(true);
    EXPECT_EQ(run.Engine().TotalAnswerMsec(), 1200);
    // qid 2 is already shown at this point, so the three held tries fall on the read of qid 3.
    run.questions.heldTries = 3;
    run.Answer(false);
    EXPECT_EQ(run.Engine().Counters().rightAll + run.Engine().Counters().wrongAll, 2);
    waitOut(3);
    EXPECT_EQ(run.Engine().CurrentQid(), 3);
    EXPECT_TRUE(run.view.shown.statusMessage.isEmpty()) << "nothing was passed over";
    // Answers right until the run closes. The order then shows that the held questions were asked
    // in their places and none was dropped.
    while (run.runEnd.closed.empty())
        run.Answer(true);
    EXPECT_EQ(run.asked, (Qids{1, 2, 3, 2, 2}));
    EXPECT_EQ(run.runEnd.savedQuestions.size(), 3u);
    EXPECT_EQ(run.questions.holds, 0) << "every hold is given back";
}

TEST_P(StudyRunInEveryMode, AFirstRoundWithoutMistakesEarnsAFifthMore)
{
    const ModePoints p = GetParam();
    StudyEngineHarness run(p.mode, {1, 2, 3});
    AddFruit(run.questions);
    run.Begin();
    for (int i = 0; i < 3; ++i)
        run.Answer(true);
    EXPECT_EQ(run.asked, (Qids{1, 2, 3}));
    // Integer arithmetic, multiplying before dividing: mode 0 gives 3·100·12/10 = 360 and mode 5
    // gives 3·10·12/10 = 36.
    EXPECT_EQ(run.Engine().Points(), 3 * p.rightFirst * 12 / 10);
    EXPECT_TRUE(run.Engine().Finished());
    EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
}

// Each entry holds the mode, then the points for right first, wrong first and right review. Modes
// 0 and 2 share points, modes 1, 3, 4 and 6 share points, and mode 5 has its own.
INSTANTIATE_TEST_SUITE_P(Modes, StudyRunInEveryMode,
                         ::testing::Values(ModePoints{0, 100, 10, 66}, ModePoints{1, 50, 5, 33},
                                           ModePoints{2, 100, 10, 66}, ModePoints{3, 50, 5, 33},
                                           ModePoints{4, 50, 5, 33}, ModePoints{5, 10, 1, 6},
                                           ModePoints{6, 50, 5, 33}),
                         [](const auto &info) { return "Mode" + std::to_string(info.param.mode); });

TEST(StudyRounds, TheFirstRoundPausesAtTheMistakeLimitAndResumes)
{
    StudyEngineOptions options = StudyEngineHarness::QuietOptions();
    // With a limit of 2, the second first-round mistake pauses the first round and review 1
    // starts.
    options.enterMistakeReplyLimit = 2;
    StudyEngineHarness run(0, {1, 2, 3, 4, 5}, options);
    AddFruit(run.questions);
    StudyEngine &engine = run.Engine();
    run.Begin();
    run.Answer(false);
    run.Answer(false);
    EXPECT_EQ(engine.Round(), StudyRound::Review1) << "paused after the second mistake";
    // Qids 3, 4 and 5, the three not yet asked, are kept for when the first round resumes.
    EXPECT_EQ(engine.SavedFirstRoundRest(), 3);
    run.Answer(true);
    run.Answer(false);
    // The first pass of review 1 asks qids 1 and 2. qid 2 is wrong again, so a second pass asks
    // only qid 2.
    EXPECT_EQ(engine.ReviewPasses1(), 2) << "review 1 repeats with its own mistakes";
    run.Answer(true);
    EXPECT_EQ(engine.Round(), StudyRound::First) << "resumed";
    // The resumed round's bar counts from the two first-round questions already asked, out of all
    // five.
    EXPECT_EQ(engine.ViewState().progressPosition, 2);
    EXPECT_EQ(engine.ViewState().progressMaximum, 5);
    run.Answer(true);
    run.Answer(false);
    run.Answer(true);
    EXPECT_EQ(engine.Round(), StudyRound::Review1);
    run.Answer(true);
    // Review 2 takes all three first-round mistakes, qids 1, 2 and 4, in that order.
    EXPECT_EQ(engine.Round(), StudyRound::Review2) << "every first-round mistake once more";
    EXPECT_EQ(engine.ReviewPasses2(), 1);
    for (int i = 0; i < 3; ++i)
        run.Answer(true);

    // Trace of the run: 1✗ 2✗ | review 1: 1✓ 2✗ | review 1: 2✓ | first: 3✓ 4✗ 5✓ | review 1: 4✓ |
    // review 2: 1 2 4.
    EXPECT_EQ(run.asked, (Qids{1, 2, 1, 2, 2, 3, 4, 5, 4, 1, 2, 4}));
    EXPECT_EQ(engine.State(), StudyState::End);
    const ScoreCounters &c = engine.Counters();
    // First round: qids 3 and 5 right, qids 1, 2 and 4 wrong.
    EXPECT_EQ(std::tie(c.rightFirst, c.wrongFirst), std::make_tuple(2, 3));
    EXPECT_EQ(std::tie(c.rightReview1, c.wrongReview1), std::make_tuple(3, 1));
    EXPECT_EQ(c.rightReview2, 3);
    // qid 2 saved one review mistake and two right review answers, which matches its answers in
    // the trace.
    EXPECT_EQ(run.runEnd.savedQuestions.at(2).ni2, 1);
    EXPECT_EQ(run.runEnd.savedQuestions.at(2).nc2, 2);
}

TEST(StudyRounds, ReviewsAreShuffledWhenAsked)
{
    // Three wrong answers draw nothing; the shuffle of {1,2,3} draws 1 (position 1 stays)
    // and 0 (position 2 swaps with 0).
    StudyEngineHarness run(0, {1, 2, 3}, StudyEngineHarness::QuietOptions(), {1, 0});
    // Set after construction but before Begin, so the first review already reads it.
    run.params.shuffleReview = true;
    AddFruit(run.questions);
    run.Begin();
    for (int i = 0; i < 3; ++i)
        run.Answer(false);
    EXPECT_EQ(run.Engine().Round(), StudyRound::Review1);
    // Swapping position 2 with the front turns {1,2,3} into {3,2,1}, so qid 3 is asked first.
    EXPECT_EQ(run.Engine().CurrentQid(), 3);
}

TEST(StudyRounds, AQuestionThatCannotBeReadIsPassedOverAndTheRunGoesOn)
{
    StudyEngineHarness run(0, {1, 2, 3});
    AddFruit(run.questions);
    // Marks qid 2 as one the fake cannot read. After qid 1, the engine passes over it to qid 3 and
    // reports one question left.
    run.questions.unreadable = {2};
    run.Begin();
    run.Answer(true);
    EXPECT_EQ(run.Engine().CurrentQid(), 3);
    EXPECT_EQ(run.view.shown.statusMessage, QStringLiteral("データの取得に失敗しました。(残り問題数：1)"));
    run.Answer(true);
    EXPECT_EQ(run.asked, (Qids{1, 3}));
    ASSERT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
    // Only qids 1 and 3 are saved; the skipped question leaves no record.
    EXPECT_EQ(run.runEnd.savedQuestions.size(), 2u) << "the answers before and after are kept";
}

TEST(StudyRounds, AnEmptyRunClosesAtOnce)
{
    StudyEngineHarness run(0, {});
    // Start is called directly with no qids: the run closes as NoQuestions and never calls the
    // save.
    run.Engine().Start();
    EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::NoQuestions}));
    EXPECT_EQ(run.runEnd.saves, 0);
}

TEST(StudyRunEnd, ExitEndsTheRunWithoutRecordsInAnyRound)
{
    for (const bool inReview : {false, true}) {
        StudyEngineHarness run(0, {1, 2});
        AddFruit(run.questions);
        run.Begin();
        if (inReview) {
            run.Answer(false);
            run.Answer(true);
            ASSERT_EQ(run.Engine().Round(), StudyRound::Review1);
        }
        // The command is surrounded by spaces and is still recognised, so the input is trimmed
        // before it is compared.
        run.Type(QStringLiteral(" !EXIT "));
        EXPECT_TRUE(run.Engine().Aborted());
        EXPECT_EQ(run.Engine().State(), StudyState::End);
        EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Exited}));
        EXPECT_EQ(run.runEnd.saves, 0);
        EXPECT_EQ(run.runEnd.results, 0);
        // Exiting stops every timer, in both the first round and a review.
        EXPECT_TRUE(run.timers.running.empty());
    }
}

TEST(StudyRunEnd, RecordsThatCannotBeWrittenDoNotEndAFinishedRun)
{
    StudyEngineHarness run(0, {1});
    AddFruit(run.questions);
    // The fake's save fails; the run still closes once, as NotSaved, rather than staying open.
    run.runEnd.saveSucceeds = false;
    run.Begin();
    run.Answer(true);
    EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::NotSaved}));
}

TEST(StudyRunEnd, KeystrokesOfRightAnswersReachTheRunsRecords)
{
    StudyEngineHarness run(0, {1, 2});
    AddFruit(run.questions);
    run.Begin();
    run.Type(QStringLiteral("apple "));
    run.Settle();
    run.Answer(false); // "wrong", then "orange" re-typed: neither counts
    // Six characters, counting the trailing space of "apple ".
    EXPECT_EQ(run.Engine().Keystrokes(), 6) << "as typed, before trimming";
    EXPECT_EQ(run.Engine().Log().Strokes, 6);
    run.Answer(true);
    run.Answer(true);
    // 18 = 6 for qid 1 plus 6 for each right "orange" of qid 2 in review 1 and review 2.
    EXPECT_EQ(run.runEnd.savedStrokes, 18) << "the right answers of both reviews too";
    EXPECT_EQ(run.runEnd.resultKeystrokes, 18);
}

TEST(StudyRunEnd, MarkedQuestionsLeaveTheSetWhenTheRunEnds)
{
    StudyEngineHarness run(0, {1, 2});
    AddFruit(run.questions);
    run.Begin();
    // Marks qid 1, the question on screen.
    run.Engine().MarkCurrentForTrash();
    EXPECT_EQ(run.view.shown.statusMessage, QStringLiteral("現在表示している問題をゴミ箱に移動しました"));
    run.Answer(true);
    // The previous question is qid 1, which is already marked, so the status reports that instead
    // of marking it twice.
    run.Engine().MarkPreviousForTrash();
    EXPECT_EQ(run.view.shown.statusMessage, QStringLiteral("既にその問題はゴミ箱に移動しています"));
    run.Engine().MarkCurrentForTrash();
    // Marks are only held while the run lasts; nothing leaves the set until the last answer ends
    // the run.
    EXPECT_TRUE(run.runEnd.trashed.empty());
    run.Answer(true);
    EXPECT_EQ(run.runEnd.trashed, (Qids{1, 2}));
}

// ---- Cancel ----

TEST(StudyCancel, BeforeTheFirstAnswerTheRunEndsWithoutTheBonus)
{
    StudyEngineHarness run(0, {1, 2});
    AddFruit(run.questions);
    run.Begin();
    // Cancelling with no answers opens no box and ends the run unfinished. The save is still
    // called and writes an empty set of questions.
    run.Engine().Cancel();
    EXPECT_EQ(run.view.cancelBoxes, 0);
    EXPECT_EQ(run.Engine().State(), StudyState::End);
    EXPECT_FALSE(run.Engine().Finished());
    EXPECT_EQ(run.runEnd.saves, 1) << "a run without answers writes nothing, but is asked to";
    EXPECT_TRUE(run.runEnd.savedQuestions.empty());
    EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
}

TEST(StudyCancel, AfterRightAnswersOnlyTheRunEndsAtOnceWithTheBonus)
{
    StudyEngineHarness run(0, {1, 2, 3});
    AddFruit(run.questions);
    run.Begin();
    run.Answer(true);
    run.Engine().Cancel();
    EXPECT_EQ(run.view.cancelBoxes, 0);
    // One right answer in mode 0 with the bonus: 100·12/10 = 120.
    EXPECT_EQ(run.Engine().Points(), 120);
    EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
}

TEST(StudyCancel, WithMistakesTheBoxDecides)
{
    {
        // The default cancel answer keeps the mistakes for review and drops qids 2 and 3.
        SCOPED_TRACE("review: the rest of the first round is dropped");
        StudyEngineHarness run(0, {1, 2, 3});
        AddFruit(run.questions);
        run.Begin();
        run.Answer(false);
        run.Engine().Cancel();
        EXPECT_EQ(run.view.cancelBoxes, 1);
        EXPECT_EQ(run.Engine().Round(), StudyRound::Review1);
        run.Answer(true);
        EXPECT_EQ(run.Engine().Round(), StudyRound::Review2);
        run.Answer(true);
        // qid 1 is asked wrong in the first round, then once in each review round.
        EXPECT_EQ(run.asked, (Qids{1, 1, 1}));
        EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
    }
    {
        SCOPED_TRACE("end now");
        StudyEngineHarness run(0, {1, 2, 3});
        AddFruit(run.questions);
        run.view.cancelAnswer = StudyCancelAnswer::EndNow;
        run.Begin();
        run.Answer(false);
        run.Engine().Cancel();
        // Ending now keeps only the 10 points of the one wrong first-round answer, with no bonus.
        EXPECT_EQ(run.Engine().Points(), 10);
        EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
    }
    {
        SCOPED_TRACE("return to the run");
        StudyEngineHarness run(0, {1, 2, 3});
        AddFruit(run.questions);
        run.view.cancelAnswer = StudyCancelAnswer::Return;
        run.Begin();
        run.Answer(false);
        run.Engine().Cancel();
        EXPECT_EQ(run.Engine().State(), StudyState::Reply);
        // Returning goes on where the run was, with qid 2 on screen, and nothing is closed.
        EXPECT_EQ(run.Engine().CurrentQid(), 2);
        EXPECT_TRUE(run.runEnd.closed.empty());
    }
}

TEST(StudyCancel, LeavingAQuestionInItsReinputMovesOnOnlyOnce)
{
    StudyEngineHarness run(0, {1, 2, 3});
    AddFruit(run.questions);
    run.Begin();
    run.Type(QStringLiteral("wrong"));
    // A wrong typed answer leaves qid 1 flashing for re-input before the engine moves on.
    ASSERT_EQ(run.Engine().State(), StudyState::WaitFlash);
    run.Engine().Cancel();
    EXPECT_EQ(run.Engine().Round(), StudyRound::Review1);
    EXPECT_EQ(run.Engine().CurrentQid(), 1);
    EXPECT_FALSE(run.timers.IsRunning(StudyEngine::kFlashTimer)) << "the flash of the question left behind";
    // The answer box is enabled again for the review question.
    EXPECT_TRUE(run.view.shown.answerBoxEnabled);
}

TEST(StudyCancel, InAReviewRoundTheRunEndsAtOnce)
{
    StudyEngineHarness run(0, {1, 2});
    AddFruit(run.questions);
    run.Begin();
    run.Answer(false);
    run.Answer(true);
    ASSERT_EQ(run.Engine().Round(), StudyRound::Review1);
    run.Type(QStringLiteral("!end"));
    EXPECT_EQ(run.view.cancelBoxes, 0);
    EXPECT_EQ(run.runEnd.closed, (std::vector<StudyRunEnd>{StudyRunEnd::Saved}));
    // In mode 0, 10 for qid 1 wrong plus 100 for qid 2 right. Ending in a review adds nothing
    // further and asks no box.
    EXPECT_EQ(run.Engine().Points(), 110);
}

} // namespace
