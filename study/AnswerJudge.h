#pragma once

#include "study/CAnswerList.h"
#include "study/JudgeOptions.h"

#include <QString>

#include <optional>

class RandomSource;
namespace zdb3 { class Question; }

// Judges what the learner answers to the question being asked, in the run's mode, and says
// which judge message to show. The study engine asks it when the learner accepts, while
// the learner types, and during the re-input that follows a wrong answer; the engine then
// plays the judge sound (JudgeSoundFile), counts (ScoreBoard) and moves its states.
class AnswerJudge
{
public:
    // The "&0 (GIVE UP!)" button, after the four choice positions 0..3.
    static constexpr int kGiveUpPosition = 4;

    // The result of judging the typed text.
    enum class TypedResult
    {
        Correct = 0,
        Wrong = 1,
        EndCommand = 2,  // "!end": the run's cancel operation
        ExitCommand = 3, // "!exit": the run ends at once and nothing is recorded
        HeadMatched = 4, // the beginning of an answer (mode 2 option), counts as correct
        PartMatched = 5, // a part of an answer (mode 2 option), counts as correct
    };

    struct TypedJudgement
    {
        TypedResult result = TypedResult::Wrong;
        // The new judge message; none leaves the one shown.
        std::optional<QString> message;
    };

    enum class Verdict
    {
        Correct,     // play the right sound; finish the question when questionFinished
        Wrong,       // the wrong answer: wrong sound, the question to the round's mistakes
        GiveUp,      // four-choice modes: handle exactly as a choice of kGiveUpPosition
        EndCommand,  // run the cancel operation
        ExitCommand, // abort the run without records
        Ignored,     // card mode: nothing is accepted by typing
    };

    struct AcceptOutcome
    {
        Verdict verdict = Verdict::Ignored;
        // Correct: the question needs no further answer (else "ほかには？" asks for the next
        // one and the learner stays in the reply). Wrong: always true.
        bool questionFinished = false;
        std::optional<QString> message;
        // Characters typed for a right answer, for the run's keystrokes.
        int keystrokes = 0;
    };

    struct ReinputStart
    {
        QString message;
        // Typing modes: the answer the learner must now type, spoken to them.
        QString retypeText;
        int retypeIndex = -1;
    };

    enum class ReinputResult
    {
        Mismatch,   // not the answer asked for: the box is emptied, the learner tries again
        NextAnswer, // right, and another answer is still to be typed
        Done,       // every answer given: the re-input ends
    };

    struct ReinputOutcome
    {
        ReinputResult result = ReinputResult::Mismatch;
        QString message;
        // The answer just given (spoken), and the one to type next (-1 when none).
        int matchedIndex = -1;
        int nextIndex = -1;
        QString retypeText;
    };

    AnswerJudge(int mode, JudgeOptions options);

    int Mode() const { return mode_; }
    const JudgeOptions &Options() const { return options_; }
    const CAnswerList &Answers() const { return answers_; }
    // The wrong text the learner typed for this question, shown during the re-input.
    const QString &FirstMistake() const { return firstMistake_; }

    // A new question: its answers as the mode asks for them; no mistake yet.
    void StartQuestion(const zdb3::Question &question);

    // The learner's accept of the box's text in the reply state. Typing modes judge it
    // committed; the four-choice modes, which have no box (only the answer-time limit
    // sends the accept there), give up; card mode ignores it.
    AcceptOutcome Accept(const QString &boxText, RandomSource &random);

    // With "decide-without-return": whether the text typed so far should be accepted at
    // once (a right answer not yet given; in the re-input, the answer asked for).
    bool AcceptsWhileTyping(const QString &boxText, bool inReinput);

    static bool IsRightChoice(int chosen, int rightPosition) { return chosen == rightPosition; }

    // The re-input after a wrong answer (not in card mode).
    ReinputStart StartReinput(int rightPosition) const;
    ReinputOutcome CheckReinput(const QString &boxText);
    ReinputOutcome CheckReinputChoice(int chosen, int rightPosition) const;
    // Whether the trimmed text is the first answer not yet given, by the mode's rule.
    bool ReinputMatches(const QString &trimmedText) const;

private:
    // The judging of a typed text, trimmed. commit is true when the learner accepts it: only
    // then are messages given, the head and part matches marked, and answers already given
    // judged again (while typing they are passed over, so they do not accept themselves).
    TypedJudgement JudgeTypedText(const QString &text, bool commit, RandomSource *random);
    std::optional<TypedJudgement> JudgeByPart(const QString &text, bool commit);
    bool IsQuestionFinished() const;

    int mode_;
    JudgeOptions options_;
    CAnswerList answers_;
    QString firstMistake_;
};
