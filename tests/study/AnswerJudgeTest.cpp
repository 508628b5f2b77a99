/*
 * Checks AnswerJudge, which judges typed answers against a question's answer list for a study mode
 * and a set of JudgeOptions. Accept returns a verdict, an optional message, the keystroke count
 * and whether the question is finished; praise messages are picked with draws from a
 * ScriptedRandom. The judge remembers which answers were given and the first mistake, and
 * StartReinput, CheckReinput and CheckReinputChoice then have the learner retype or pick the right
 * answer. A parameterised table covers single accepts, and the other tests follow several calls in
 * order on one judge.
 */
#include "tests/support/ScriptedRandom.h"
#include "db/zdb3/Question.h"
#include "study/AnswerJudge.h"

#include <gtest/gtest.h>

namespace {

using Verdict = AnswerJudge::Verdict;
using ReinputResult = AnswerJudge::ReinputResult;

// Turns UTF-8 literals into QStrings so tests can write answers as plain strings.
std::vector<QString> Items(const std::vector<const char *> &texts)
{
    std::vector<QString> items;
    for (const char *text : texts)
        items.push_back(QString::fromUtf8(text));
    return items;
}

// A question whose typed answers in the given mode are the texts: mode 2 types the
// question side, the others the answer side.
zdb3::Question QuestionTyping(int mode, const std::vector<const char *> &answers)
{
    zdb3::Question question;
    if (mode == 2)
        question.SetQuestionList(Items(answers));
    else
        question.SetAnswerList(Items(answers));
    return question;
}

// Starts the question before returning, so each test gets a judge that is ready to accept.
AnswerJudge JudgeFor(int mode, const std::vector<const char *> &answers, JudgeOptions options = {})
{
    AnswerJudge judge(mode, std::move(options));
    judge.StartQuestion(QuestionTyping(mode, answers));
    return judge;
}

// One row of the Accept table; draw is the only value the ScriptedRandom gives, and with the same
// answer, draws 0, 1 and 5 select three different praise messages.
struct AcceptCase
{
    const char *name;
    int mode;
    std::vector<const char *> answers;
    const char *typed;
    bool ignoreCase;
    bool byHead;
    bool bySub;
    int draw;
    Verdict verdict;
    const char *message; // nullptr: the shown message stays
    int keystrokes;
};

// Makes gtest print only the case name when a row fails, not the struct's bytes.
void PrintTo(const AcceptCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnswerJudgeAccept : public testing::TestWithParam<AcceptCase>
{
};

TEST_P(AnswerJudgeAccept, GivesTheVerdictAndTheJudgeMessage)
{
    const AcceptCase &c = GetParam();
    JudgeOptions options;
    options.ignoreCase = c.ignoreCase;
    options.judgeByHeadReply = c.byHead;
    options.judgeBySubReply = c.bySub;
    AnswerJudge judge = JudgeFor(c.mode, c.answers, options);
    ScriptedRandom random({c.draw});

    const AnswerJudge::AcceptOutcome outcome = judge.Accept(QString::fromUtf8(c.typed), random);
    EXPECT_EQ(outcome.verdict, c.verdict);
    if (c.message) {
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    } else {
        // gtest evaluates the streamed message only when the expectation fails, that is when a
        // message is present, so the dereference happens only then.
        EXPECT_FALSE(outcome.message.has_value()) << outcome.message->toStdString();
    }
    EXPECT_EQ(outcome.keystrokes, c.keystrokes);
    // Only the final verdicts must finish the question; command verdicts are not checked here.
    if (c.verdict == Verdict::Correct || c.verdict == Verdict::Wrong) {
        EXPECT_TRUE(outcome.questionFinished);
    }
}

// Fills the ignoreCase column: kCase sets it, kExact clears it.
constexpr bool kCase = true;     // "ignore-case"
constexpr bool kExact = false;

// Examples: " apple\t" still counts 7 keystrokes; with case kept, "apple" against "Apple" is
// correct with a hint message; a missing final period or question mark is correct with a hint; a
// wrong answer counts 0 keystrokes. In mode 2 the head rule accepts "AP" but not the too-short
// "a", unless "a" is the whole answer; "PPL" is accepted as a part only in mode 2 and only when
// the head rule is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerJudgeAccept,
    testing::Values(
        AcceptCase{"Praise0", 0, {"apple"}, "apple", kCase, false, false, 0, Verdict::Correct, "よっし、正解！", 5},
        AcceptCase{"Praise1", 4, {"apple"}, "apple", kCase, false, false, 1, Verdict::Correct, "それ、正解だよ。", 5},
        AcceptCase{"Praise2", 6, {"apple"}, "APPLE", kCase, false, false, 5, Verdict::Correct,
                   "正解だよ。調子いいんでない？", 5},
        AcceptCase{"KeystrokesBeforeTrimming", 0, {"apple"}, " apple\t", kCase, false, false, 0, Verdict::Correct,
                   "よっし、正解！", 7},
        AcceptCase{"Capital", 0, {"Apple"}, "apple", kExact, false, false, 0, Verdict::Correct,
                   "おしいっ！ ホントは１文字目が大文字だっ！！", 5},
        AcceptCase{"Period", 0, {"I see."}, "I see", kCase, false, false, 0, Verdict::Correct,
                   "おしいっ！ ピリオドを忘れてるぞっ！！", 5},
        AcceptCase{"QuestionMark", 0, {"Why?"}, "Why", kCase, false, false, 0, Verdict::Correct,
                   "おしいっ！ クエスチョンマークを忘れてるぞっ！！", 3},
        AcceptCase{"CaseMatters", 0, {"apple"}, "Apple", kExact, false, false, 0, Verdict::Wrong,
                   "ざぁ～んねん、不正解！", 0},
        AcceptCase{"Empty", 0, {"apple"}, " \t ", kCase, false, false, 0, Verdict::Wrong,
                   "おいおい！ あきらめたのかっ？", 0},
        AcceptCase{"End", 0, {"apple"}, "!End", kCase, false, false, 0, Verdict::EndCommand, nullptr, 0},
        AcceptCase{"Exit", 6, {"apple"}, " !EXIT", kExact, false, false, 0, Verdict::ExitCommand, nullptr, 0},
        AcceptCase{"Head", 2, {"apple"}, "AP", kCase, true, false, 0, Verdict::Correct, "先頭が合っていました！", 2},
        AcceptCase{"HeadTooShort", 2, {"apple"}, "a", kCase, true, false, 0, Verdict::Wrong,
                   "ざぁ～んねん、不正解！", 0},
        AcceptCase{"HeadLongerThanAnswer", 2, {"apple"}, "apples", kCase, true, false, 0, Verdict::Wrong,
                   "ざぁ～んねん、不正解！", 0},
        AcceptCase{"HeadOfShortAnswerIsAllOfIt", 2, {"a"}, "a", kCase, true, false, 0, Verdict::Correct,
                   "先頭が合っていました！", 1},
        AcceptCase{"HeadWithCaseRule", 2, {"apple"}, "AP", kExact, true, false, 0, Verdict::Wrong,
                   "ざぁ～んねん、不正解！", 0},
        AcceptCase{"WholeAnswerWithHeadRule", 2, {"Apple"}, "apple", kExact, true, false, 0, Verdict::Correct,
                   "おしいっ！ ホントは１文字目が大文字だっ！！", 5},
        AcceptCase{"Part", 2, {"apple"}, "PPL", kCase, false, true, 0, Verdict::Correct, "一部が合っていました！", 3},
        AcceptCase{"HeadRuleWinsOverPart", 2, {"apple"}, "ppl", kCase, true, true, 0, Verdict::Wrong,
                   "ざぁ～んねん、不正解！", 0},
        AcceptCase{"PartOnlyInModeTwo", 0, {"apple"}, "ppl", kCase, false, true, 0, Verdict::Wrong,
                   "ざぁ～んねん、不正解！", 0}),
    [](const testing::TestParamInfo<AcceptCase> &info) { return std::string(info.param.name); });

// With two answers, the first right one is Correct but does not finish the question and asks for
// another; repeating it stays Correct without finishing, and the last missing one finishes the
// question with praise.
TEST(AnswerJudge, EveryAnswerIsAskedForAndGivenOnesStayRight)
{
    AnswerJudge judge = JudgeFor(0, {"big", "large"});
    ScriptedRandom random;

    AnswerJudge::AcceptOutcome first = judge.Accept("big", random);
    EXPECT_EQ(first.verdict, Verdict::Correct);
    EXPECT_FALSE(first.questionFinished);
    EXPECT_EQ(first.message, QStringLiteral("ほかには？"));
    EXPECT_EQ(first.keystrokes, 3);

    AnswerJudge::AcceptOutcome again = judge.Accept("big", random);
    EXPECT_EQ(again.verdict, Verdict::Correct) << "an answer given before is still right";
    EXPECT_FALSE(again.questionFinished);

    AnswerJudge::AcceptOutcome last = judge.Accept("large", random);
    EXPECT_EQ(last.verdict, Verdict::Correct);
    EXPECT_TRUE(last.questionFinished);
    EXPECT_EQ(last.message, QStringLiteral("よっし、正解！"));
}

// With multiJudgeCount on, one answer finishes a question that has at least okOnOverCount answers:
// with 3 needed, 2 answers are not finished and 3 answers are; with 1 needed, 2 answers finish;
// with multiJudgeCount 0, one answer never finishes two.
TEST(AnswerJudge, OneAnswerFinishesAQuestionWithEnoughAnswersWhenAskedFor)
{
    struct Case
    {
        int multiJudgeCount;
        int okOnOverCount;
        std::vector<const char *> answers;
        bool finishedByOne;
    };
    for (const Case &c : std::vector<Case>{{1, 3, {"a", "b"}, false},
                                           {1, 3, {"a", "b", "c"}, true},
                                           {1, 1, {"a", "b"}, true},
                                           {0, 1, {"a", "b"}, false}}) {
        JudgeOptions options;
        options.multiJudgeCount = c.multiJudgeCount;
        options.multiJudgeOkOnOverCount = c.okOnOverCount;
        AnswerJudge judge = JudgeFor(0, c.answers, options);
        ScriptedRandom random;
        EXPECT_EQ(judge.Accept("b", random).questionFinished, c.finishedByOne)
            << c.multiJudgeCount << " / " << c.okOnOverCount << " with " << c.answers.size() << " answers";
    }
}

// While typing, a whole answer is accepted ignoring case and trailing space, but a prefix, an
// empty text, a command or an answer already given is not. Only the Accept draws from random,
// which is counted. In mode 2 the head rule accepts "el" while typing without marking answer 0;
// mode 1 never accepts while typing.
TEST(AnswerJudge, TypingAcceptsOnlyAnswersNotYetGiven)
{
    JudgeOptions options;
    AnswerJudge judge = JudgeFor(0, {"big", "large"}, options);
    ScriptedRandom random;
    EXPECT_FALSE(judge.AcceptsWhileTyping("bi", false));
    EXPECT_TRUE(judge.AcceptsWhileTyping("Big ", false));
    judge.Accept("big", random);
    EXPECT_FALSE(judge.AcceptsWhileTyping("big", false)) << "a given answer does not accept itself";
    EXPECT_TRUE(judge.AcceptsWhileTyping("large", false));
    EXPECT_FALSE(judge.AcceptsWhileTyping("", false));
    EXPECT_FALSE(judge.AcceptsWhileTyping("!exit", false)) << "commands wait for the accept";
    EXPECT_EQ(random.Draws(), 1u) << "praise is chosen for the accept only, never while typing";

    options.judgeByHeadReply = true;
    AnswerJudge head = JudgeFor(2, {"elephant"}, options);
    EXPECT_TRUE(head.AcceptsWhileTyping("el", false));
    EXPECT_FALSE(head.Answers().IsMatched(0)) << "only the accept marks a partial answer";

    AnswerJudge choice = JudgeFor(1, {"a"}, options);
    EXPECT_FALSE(choice.AcceptsWhileTyping("a", false));
}

TEST(AnswerJudge, TheAcceptInAFourChoiceModeIsOneGiveUp)
{
    // Only the answer-time limit sends the accept to a four-choice question. It must count
    // as the give-up button does, once, not as a wrong typed answer followed by a wrong choice.
    for (int mode : {1, 3}) {
        AnswerJudge judge(mode, {});
        // An empty question is enough, since the choice modes take nothing from its list for this
        // accept.
        judge.StartQuestion(zdb3::Question());
        ScriptedRandom random;
        const AnswerJudge::AcceptOutcome outcome = judge.Accept(QString(), random);
        EXPECT_EQ(outcome.verdict, Verdict::GiveUp) << "mode " << mode;
        EXPECT_TRUE(outcome.questionFinished);
        EXPECT_FALSE(outcome.message.has_value());
        EXPECT_EQ(outcome.keystrokes, 0);
        EXPECT_TRUE(judge.FirstMistake().isEmpty());
        // The give-up position never counts as right for any of the four answer positions.
        for (int right = 0; right < 4; ++right)
            EXPECT_FALSE(AnswerJudge::IsRightChoice(AnswerJudge::kGiveUpPosition, right));
    }
    // Mode 5 takes no typed answer, so the accept is Ignored.
    AnswerJudge card(5, {});
    ScriptedRandom random;
    EXPECT_EQ(card.Accept("x", random).verdict, Verdict::Ignored);
}

// The wrong " grand " is stored trimmed as the first mistake. StartReinput asks for the first
// missing answer, index 1, and answers must come in order, so "huge" is a mismatch first. "
// LARGE\t" matches once trimmed and ignoring case, and its message names the first mistake; "huge"
// then ends the reinput with nextIndex -1.
TEST(AnswerJudge, ReinputAsksForEachAnswerStillMissing)
{
    AnswerJudge judge = JudgeFor(0, {"big", "large", "huge"});
    ScriptedRandom random;
    judge.Accept("big", random);
    EXPECT_EQ(judge.Accept(" grand ", random).verdict, Verdict::Wrong);
    EXPECT_EQ(judge.FirstMistake(), QStringLiteral("grand"));

    const AnswerJudge::ReinputStart start = judge.StartReinput(0);
    EXPECT_EQ(start.message, QStringLiteral("正しい答えを入力しなさい！"));
    EXPECT_EQ(start.retypeIndex, 1);
    EXPECT_EQ(start.retypeText, QStringLiteral("large"));

    AnswerJudge::ReinputOutcome outcome = judge.CheckReinput("huge");
    EXPECT_EQ(outcome.result, ReinputResult::Mismatch) << "the answers are asked for in order";
    EXPECT_EQ(outcome.message, QStringLiteral("ちがう！"));

    EXPECT_FALSE(judge.AcceptsWhileTyping("huge", true));
    EXPECT_TRUE(judge.AcceptsWhileTyping("LARGE", true));
    outcome = judge.CheckReinput(" LARGE\t");
    EXPECT_EQ(outcome.result, ReinputResult::NextAnswer);
    EXPECT_EQ(outcome.message, QStringLiteral("これも入力しなさい！（最初の間違え：grand）"));
    EXPECT_EQ(outcome.matchedIndex, 1);
    EXPECT_EQ(outcome.nextIndex, 2);
    EXPECT_EQ(outcome.retypeText, QStringLiteral("huge"));

    outcome = judge.CheckReinput("huge");
    EXPECT_EQ(outcome.result, ReinputResult::Done);
    EXPECT_EQ(outcome.message, QStringLiteral("はい、ごくろうさま！"));
    EXPECT_EQ(outcome.matchedIndex, 2);
    EXPECT_EQ(outcome.nextIndex, -1);
}

// Reinput keeps the case rule; the head rule needs judgeSubCount characters from the start (3
// here, so "el" fails and "ele" passes, while "pha" is not a head), and the part rule works only
// in mode 2.
TEST(AnswerJudge, ReinputFollowsTheCaseAndPartialRules)
{
    JudgeOptions exact;
    exact.ignoreCase = false;
    AnswerJudge judge = JudgeFor(0, {"Tokyo"}, exact);
    EXPECT_FALSE(judge.ReinputMatches("tokyo"));
    EXPECT_TRUE(judge.ReinputMatches("Tokyo"));

    JudgeOptions head;
    head.judgeByHeadReply = true;
    head.judgeSubCount = 3;
    AnswerJudge byHead = JudgeFor(2, {"elephant"}, head);
    EXPECT_FALSE(byHead.ReinputMatches("el"));
    EXPECT_TRUE(byHead.ReinputMatches("ele"));
    EXPECT_FALSE(byHead.ReinputMatches("pha"));

    JudgeOptions part;
    part.judgeBySubReply = true;
    AnswerJudge byPart = JudgeFor(2, {"elephant"}, part);
    EXPECT_TRUE(byPart.ReinputMatches("pha"));
    AnswerJudge notInModeZero = JudgeFor(0, {"elephant"}, part);
    EXPECT_FALSE(notInModeZero.ReinputMatches("pha"));
}

TEST(AnswerJudge, ChoiceReinputNamesTheRightButton)
{
    AnswerJudge judge(3, {});
    // The right position 2 is named as button 3, since positions count from 0 and button numbers
    // from 1; a choice has no text to retype.
    EXPECT_EQ(judge.StartReinput(2).message, QStringLiteral("正解は 3 番でした。"));
    EXPECT_TRUE(judge.StartReinput(2).retypeText.isEmpty());

    // Pressing give-up when position 2 is right is a mismatch with a message that differs from the
    // typed-mode one; pressing 2 finishes the reinput.
    AnswerJudge::ReinputOutcome wrong = judge.CheckReinputChoice(AnswerJudge::kGiveUpPosition, 2);
    EXPECT_EQ(wrong.result, ReinputResult::Mismatch);
    EXPECT_EQ(wrong.message, QStringLiteral("違う！"));
    AnswerJudge::ReinputOutcome right = judge.CheckReinputChoice(2, 2);
    EXPECT_EQ(right.result, ReinputResult::Done);
    EXPECT_EQ(right.message, QStringLiteral("はい、ごくろうさま！"));
}

// StartQuestion clears the first mistake from the last question and replaces the answer list with
// the new question's answers.
TEST(AnswerJudge, ANewQuestionForgetsTheLastMistake)
{
    AnswerJudge judge = JudgeFor(0, {"a"});
    ScriptedRandom random;
    judge.Accept("b", random);
    judge.StartQuestion(QuestionTyping(0, {"c"}));
    EXPECT_TRUE(judge.FirstMistake().isEmpty());
    EXPECT_EQ(judge.Answers().GetText(0), QStringLiteral("c"));
}

} // namespace
