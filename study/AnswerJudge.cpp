/*
 * Turns the learner's typed text or choice into a verdict and a judge message for the current
 * question. StartQuestion fills answers_ for the mode and clears firstMistake_. Accept and
 * AcceptsWhileTyping both go through JudgeTypedText, which tries the head or part rule first and
 * then answers_.Judge, and they differ only in commit. A wrong Accept records firstMistake_, which
 * CheckReinput quotes while the learner retypes each unmatched answer in order. answers_ is the
 * shared state, marked matched by committed judging and by the re-input.
 */
#include "study/AnswerJudge.h"
#include "db/StudyMode.h"

#include "study/JudgeTextMatch.h"
#include "platform/RandomSource.h"

namespace {

// Picked by random.Next() % 3, so the array must keep exactly three entries for every one to be
// reachable and none indexed out of range.
const QString kPraise[] = {
    QStringLiteral("よっし、正解！"),
    QStringLiteral("それ、正解だよ。"),
    QStringLiteral("正解だよ。調子いいんでない？"),
};

const QString kDoneMessage = QStringLiteral("はい、ごくろうさま！");

// The message for a committed judgement. The two commands give none, so the shown message stays,
// and Wrong falls out of the switch to the consolation text.
std::optional<QString> CommittedMessage(AnswerJudgeCode code, RandomSource &random)
{
    switch (code) {
    case AnswerJudgeCode::Exact:
        return kPraise[random.Next() % 3];
    case AnswerJudgeCode::Capitalized:
        return QStringLiteral("おしいっ！ ホントは１文字目が大文字だっ！！");
    case AnswerJudgeCode::MissingPeriod:
        return QStringLiteral("おしいっ！ ピリオドを忘れてるぞっ！！");
    case AnswerJudgeCode::MissingQuestionMark:
        return QStringLiteral("おしいっ！ クエスチョンマークを忘れてるぞっ！！");
    case AnswerJudgeCode::EndCommand:
    case AnswerJudgeCode::ExitCommand:
        return std::nullopt;
    case AnswerJudgeCode::Wrong:
        break;
    }
    return QStringLiteral("ざぁ～んねん、不正解！");
}

// The three near misses count as Correct here; only their messages differ.
AnswerJudge::TypedResult ResultOf(AnswerJudgeCode code)
{
    switch (code) {
    case AnswerJudgeCode::Exact:
    case AnswerJudgeCode::Capitalized:
    case AnswerJudgeCode::MissingPeriod:
    case AnswerJudgeCode::MissingQuestionMark:
        return AnswerJudge::TypedResult::Correct;
    case AnswerJudgeCode::EndCommand:
        return AnswerJudge::TypedResult::EndCommand;
    case AnswerJudgeCode::ExitCommand:
        return AnswerJudge::TypedResult::ExitCommand;
    case AnswerJudgeCode::Wrong:
        break;
    }
    return AnswerJudge::TypedResult::Wrong;
}

} // namespace

AnswerJudge::AnswerJudge(int mode, JudgeOptions options) : mode_(mode), options_(std::move(options))
{
}

void AnswerJudge::StartQuestion(const zdb3::Question &question)
{
    answers_.FillFor(mode_, question);
    firstMistake_.clear();
}

std::optional<AnswerJudge::TypedJudgement> AnswerJudge::JudgeByPart(const QString &text, bool commit)
{
    // The partial rules apply only in modes that accept partial answers; nullopt sends the caller
    // on to the full judgement.
    if (!StudyMode::Of(mode_).acceptsPartialAnswers)
        return std::nullopt;
    // The head rule wins when both options are on.
    const bool byHead = options_.judgeByHeadReply;
    if (!byHead && !options_.judgeBySubReply)
        return std::nullopt;
    const auto matches = byHead ? HeadMatch : SubMatch;
    // The first answer that matches wins. It is marked as given only on commit, so judging while
    // typing changes no state.
    for (int i = 0; i < answers_.Size(); ++i) {
        if (!matches(answers_.GetText(i), text, options_.judgeSubCount, options_.ignoreCase))
            continue;
        TypedJudgement judgement{byHead ? TypedResult::HeadMatched : TypedResult::PartMatched, std::nullopt};
        if (commit) {
            judgement.message = byHead ? QStringLiteral("先頭が合っていました！") : QStringLiteral("一部が合っていました！");
            answers_.SetMatched(i);
        }
        return judgement;
    }
    return std::nullopt;
}

AnswerJudge::TypedJudgement AnswerJudge::JudgeTypedText(const QString &text, bool commit, RandomSource *random)
{
    if (text.isEmpty()) {
        TypedJudgement judgement{TypedResult::Wrong, std::nullopt};
        if (commit)
            judgement.message = QStringLiteral("おいおい！ あきらめたのかっ？");
        return judgement;
    }
    if (std::optional<TypedJudgement> partial = JudgeByPart(text, commit))
        return *partial;
    int index = -1;
    // With commit false, answers already given are passed over, so an answer repeated while typing
    // does not accept itself.
    const AnswerJudgeCode code = answers_.Judge(text, options_.ignoreCase, !commit, index);
    TypedJudgement judgement{ResultOf(code), std::nullopt};
    // random is dereferenced only here, under commit, which is why AcceptsWhileTyping may pass
    // nullptr.
    if (commit)
        judgement.message = CommittedMessage(code, *random);
    return judgement;
}

// For example, with multiJudgeCount 1 and multiJudgeOkOnOverCount 3, a question of three answers
// finishes on its first right answer, while a question of two needs both to be given.
bool AnswerJudge::IsQuestionFinished() const
{
    // One answer is enough, when the learner asked for it, for a question that has many.
    const bool oneIsEnough =
        options_.multiJudgeCount == 1 && answers_.Size() >= options_.multiJudgeOkOnOverCount;
    return answers_.AllMatched() || oneIsEnough;
}

AnswerJudge::AcceptOutcome AnswerJudge::Accept(const QString &boxText, RandomSource &random)
{
    AcceptOutcome outcome;
    // Checked before IsTyped: a four-choice mode reaches here only from the answer-time limit,
    // which counts as giving up.
    if (StudyMode::IsFourChoice(mode_)) {
        outcome.verdict = Verdict::GiveUp;
        outcome.questionFinished = true;
        return outcome;
    }
    if (!StudyMode::IsTyped(mode_))
        return outcome;

    const QString text = TrimSpacesAndTabs(boxText);
    const TypedJudgement judgement = JudgeTypedText(text, true, &random);
    outcome.message = judgement.message;
    switch (judgement.result) {
    case TypedResult::Correct:
    case TypedResult::HeadMatched:
    case TypedResult::PartMatched:
        outcome.verdict = Verdict::Correct;
        // Counts the untrimmed box text, spaces and tabs included.
        outcome.keystrokes = int(boxText.size());
        outcome.questionFinished = IsQuestionFinished();
        if (!outcome.questionFinished)
            outcome.message = QStringLiteral("ほかには？");
        break;
    case TypedResult::Wrong:
        outcome.verdict = Verdict::Wrong;
        outcome.questionFinished = true;
        // Stores the trimmed text, which CheckReinput quotes when it asks for a further answer.
        firstMistake_ = text;
        break;
    // The commands leave questionFinished false and carry no message, since CommittedMessage gives
    // none for them.
    case TypedResult::EndCommand:
        outcome.verdict = Verdict::EndCommand;
        break;
    case TypedResult::ExitCommand:
        outcome.verdict = Verdict::ExitCommand;
        break;
    }
    return outcome;
}

bool AnswerJudge::AcceptsWhileTyping(const QString &boxText, bool inReinput)
{
    if (!StudyMode::IsTyped(mode_))
        return false;
    const QString text = TrimSpacesAndTabs(boxText);
    if (inReinput)
        return ReinputMatches(text);
    const TypedResult result = JudgeTypedText(text, false, nullptr).result;
    return result == TypedResult::Correct || result == TypedResult::HeadMatched
        || result == TypedResult::PartMatched;
}

AnswerJudge::ReinputStart AnswerJudge::StartReinput(int rightPosition) const
{
    ReinputStart start;
    // Card mode matches neither branch and gets an empty message with retypeIndex -1.
    if (StudyMode::IsFourChoice(mode_)) {
        // rightPosition is 0-based, so position 2 is shown as 3.
        start.message = QStringLiteral("正解は %1 番でした。").arg(rightPosition + 1);
    } else if (StudyMode::IsTyped(mode_)) {
        start.message = QStringLiteral("正しい答えを入力しなさい！");
        start.retypeIndex = answers_.FirstUnmatched();
        start.retypeText = answers_.GetText(start.retypeIndex);
    }
    return start;
}

bool AnswerJudge::ReinputMatches(const QString &trimmedText) const
{
    const QString answer = answers_.GetText(answers_.FirstUnmatched());
    // The same priority as JudgeByPart, the head rule before the part rule. Otherwise this is a
    // plain compare, so the capital, period and question-mark near misses are not accepted.
    if (StudyMode::Of(mode_).acceptsPartialAnswers && options_.judgeByHeadReply)
        return HeadMatch(answer, trimmedText, options_.judgeSubCount, options_.ignoreCase);
    if (StudyMode::Of(mode_).acceptsPartialAnswers && options_.judgeBySubReply)
        return SubMatch(answer, trimmedText, options_.judgeSubCount, options_.ignoreCase);
    const Qt::CaseSensitivity cs = options_.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return QString::compare(answer, trimmedText, cs) == 0;
}

AnswerJudge::ReinputOutcome AnswerJudge::CheckReinput(const QString &boxText)
{
    ReinputOutcome outcome;
    // A mismatch keeps the default Mismatch result and marks nothing.
    if (!ReinputMatches(TrimSpacesAndTabs(boxText))) {
        outcome.message = QStringLiteral("ちがう！");
        return outcome;
    }
    // The answer checked is always FirstUnmatched, so answers are retyped in list order. After it
    // is marked, a next index below zero means every answer has been given.
    outcome.matchedIndex = answers_.FirstUnmatched();
    answers_.SetMatched(outcome.matchedIndex);
    outcome.nextIndex = answers_.FirstUnmatched();
    if (outcome.nextIndex < 0) {
        outcome.result = ReinputResult::Done;
        outcome.message = kDoneMessage;
        return outcome;
    }
    outcome.result = ReinputResult::NextAnswer;
    outcome.message = QStringLiteral("これも入力しなさい！（最初の間違え：") + firstMistake_ + QStringLiteral("）");
    outcome.retypeText = answers_.GetText(outcome.nextIndex);
    return outcome;
}

AnswerJudge::ReinputOutcome AnswerJudge::CheckReinputChoice(int chosen, int rightPosition) const
{
    ReinputOutcome outcome;
    if (!IsRightChoice(chosen, rightPosition)) {
        outcome.message = QStringLiteral("違う！");
        return outcome;
    }
    // "OK!" would show only for the instant before the re-input's closing message.
    outcome.result = ReinputResult::Done;
    outcome.message = kDoneMessage;
    return outcome;
}
