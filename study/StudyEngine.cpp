/*
 * Drives one study run as a state machine: question ids come from rounds_, are read through the
 * questions port, and each is shown by filling the ui_ struct, which reaches the view only when
 * Publish runs. Answers arrive through Accept, Choose, CardOk, CardNg, OnAnswerChanged and
 * HandleKey. judge_ judges them, scores_ records them, and rounds_ keeps the mistakes for the
 * review rounds. Every wait (start delay, wrong-answer flash, shown answers, database retry,
 * status line) is a port timer whose tick comes back through OnTimer by id. state_ gates which
 * inputs count: keys and answers are taken only in Reply, Reinput or WaitNextTrigger, and End
 * turns nearly everything into a no-op. A run goes Start, then the start timer, then
 * GoToNextQuestion per question, then FinishRound.
 */
#include "study/StudyEngine.h"

#include "db/SqlFormat.h"
#include "db/StringUtils.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"
#include "study/ChoiceBuilder.h"
#include "study/JudgeSound.h"
#include "study/JudgeTextMatch.h"
#include "markup/QuestionSides.h"
#include "study/StudyClockPort.h"
#include "db/StudyMode.h"
#include "study/StudyQuestionPort.h"
#include "study/StudyRunEndPort.h"
#include "study/StudyTimerPort.h"
#include "study/StudyView.h"

#include <algorithm>
#include <map>

namespace {

// How long a status message stays before kStatusTimer clears it.
constexpr int kStatusMsec = 2000;
// Period of the wrong-answer flash timer; each tick toggles flashLit once.
constexpr int kFlashMsec = 100;
// Choose accepts only positions 0 to 4; the button arrays are filled per position up to this
// count.
constexpr int kChoiceButtons = 5;

// Shown in a slot whose question could not be read or that holds no question id.
const QString kNoChoice = QStringLiteral("選択肢なし");

} // namespace

// Short enough for the judge line beside the four choices.
const QString StudyEngine::kDatabaseWaitNote =
    QStringLiteral("データベースの空きを待っています...");

// judge_, rounds_ and limits_ read the member options_ after it is moved in, and scores_ reads
// log_, so those members must be declared before their readers, since C++ initializes in
// declaration order.
StudyEngine::StudyEngine(const StudyRunParams &params, StudyEngineOptions options, StudyEnginePorts ports,
                         sqliteplus::StatementPtr log)
    : params_(params)
    , mode_(StudyMode::Of(params.mode))
    , options_(std::move(options))
    , ports_(ports)
    , log_(std::move(log), params.did, params.lid)
    , scores_(params.mode, log_)
    , judge_(params.mode, options_.judge)
    , rounds_(params.qids, options_.enterMistakeReplyLimit, params.shuffleReview)
    , limits_(mode_.limits, options_, ports.timers, ports.clock)
{
    ui_.caption = params_.title + QStringLiteral(" - Zelvo");
}

bool StudyEngine::IsTyped() const { return StudyMode::IsTyped(params_.mode); }
bool StudyEngine::IsFourChoice() const { return StudyMode::IsFourChoice(params_.mode); }
bool StudyEngine::IsCard() const { return StudyMode::IsCard(params_.mode); }

// Elapsed answer time in ms. While paused it counts only up to the pause. Example: shown at 1000
// and paused at 4000 gives 3000; paused at 500 with the question shown at 1000 gives 0.
qint64 StudyEngine::SinceQuestionShown()
{
    // A question shown while the clock was paused has had no time yet.
    const qint64 until = pausedAtTick_ ? std::max(*pausedAtTick_, questionStartTick_) : ports_.clock.TickMsec();
    return until - questionStartTick_;
}

void StudyEngine::Publish()
{
    // Instruction and limit bar are derived each time rather than kept, so every Publish shows the
    // current round and bar.
    ui_.instruction = Instruction();
    ui_.limitBarVisible = limits_.BarVisible();
    ui_.limitBarPosition = limits_.BarPosition();
    // The view gets the whole ui_ struct, so any field changed since the last Publish shows up
    // here together.
    ports_.view.Refresh(ui_);
}

QString StudyEngine::Instruction() const
{
    if (state_ == StudyState::End)
        return QStringLiteral("お疲れさまでした！");
    // Review rounds have fixed texts; only the first round takes the mode's instruction.
    switch (rounds_.Round()) {
    case StudyRound::Review1:
        return QStringLiteral("間違えた問題をもう１度訳そう！！");
    case StudyRound::Review2:
        return QStringLiteral("間違えた問題を さらに もう一度訳そう！！");
    case StudyRound::First:
        break;
    }
    return QString::fromUtf8(mode_.instruction);
}

int StudyEngine::QuestionsInRound() const
{
    // Zero once the run ended, whatever the rounds still count.
    return state_ == StudyState::End ? 0 : rounds_.QuestionsInRound();
}

// ---- Moving through the run ----

void StudyEngine::Start()
{
    // An empty run closes at once with NoQuestions: no start delay, nothing recorded or saved.
    if (params_.qids.empty()) {
        ports_.runEnd.Close(StudyRunEnd::NoQuestions);
        return;
    }
    limits_.ResetBar(options_.useReplyStartLimitJe);
    ShowFirstRoundProgress();
    StartStudy();
    Publish();
}

void StudyEngine::StartStudy()
{
    // Init makes HandleKey, Accept and Choose ignore input until the start timer brings the first
    // question.
    state_ = StudyState::Init;
    ui_.hintButtonVisible = false;
    ui_.descriptionVisible = false;
    ui_.previousButtonVisible = false;
    ui_.choiceTextsVisible = IsFourChoice();
    ui_.choiceButtonVisible.fill(IsFourChoice());
    ui_.choiceButtonEnabled.fill(false);
    ui_.questionCardButtonVisible = IsCard();
    ui_.answerCardButtonVisible = IsCard();
    ui_.cardJudgeButtonsVisible = IsCard();
    // Typing waits for the first question.
    ui_.answerBoxEnabled = false;
    if (!IsTyped()) {
        ui_.answerBoxVisible = false;
        ui_.answerTextVisible = false;
        ui_.mistakeMeaningVisible = false;
        ui_.acceptEnabled = false;
        ui_.typingHintButtonsEnabled = false;
    }
    ui_.judgeMessage = QStringLiteral("まもなく始まります。がんばってください！");
    // Its tick stops the timer and calls GoToNextQuestion.
    ports_.timers.Start(kStartTimer, options_.startDelayMsec);
}

void StudyEngine::ShowFirstRoundProgress()
{
    // The bar spans the whole run; a resumed round goes on from the answers given so far.
    ui_.progressMaximum = int(params_.qids.size());
    // Example: a run of 20 questions resumed after 7 right and 3 wrong first answers shows 10 of
    // 20.
    ui_.progressPosition = Counters().rightFirst + Counters().wrongFirst;
}

// True when the rounds have a question to ask; false when the run ended.
bool StudyEngine::ChooseNextQuestion()
{
    // A round that ended with nothing to ask may start a review round or resume the first one, so
    // the loop checks again until a question is found or EndRound reports the run over.
    while (!rounds_.HasNext()) {
        if (!EndRound())
            return false;
    }
    return true;
}

// Ends the round and shows what follows; false when that ended the run.
bool StudyEngine::EndRound()
{
    // scores_ starts a new round for every kind of change, including the one that ends the run.
    const StudyRounds::Change change = rounds_.EndRound(ports_.random);
    scores_.StartRound();
    switch (change) {
    case StudyRounds::Change::ReviewStarted:
        // A review round's progress counts only its own questions, from zero.
        ui_.progressMaximum = rounds_.RemainingInRound();
        ui_.progressPosition = 0;
        return true;
    case StudyRounds::Change::FirstRoundResumed:
        ShowFirstRoundProgress();
        return true;
    case StudyRounds::Change::RunEndedFirstRound:
        // The first-round bonus applies only when the run ends without any review round.
        scores_.ApplyFirstRoundBonus();
        break;
    case StudyRounds::Change::RunEnded:
        break;
    }
    // FinishRound saves and shows the result; false tells ReadNextQuestion to stop looking.
    finished_ = true;
    FinishRound();
    return false;
}

void StudyEngine::GoToNextQuestion()
{
    // Reply is set before the read; WaitForDatabase turns it back to Init if the database is held.
    state_ = StudyState::Reply;
    PrepareNextQuestion();
}

void StudyEngine::PrepareNextQuestion()
{
    ResetQuestionDisplay();
    ReadNextQuestion();
}

void StudyEngine::ReadNextQuestion()
{
    // The hold is taken before TakeNext, so a question is not taken from the rounds while the
    // database is locked and stays queued for the retry.
    while (ChooseNextQuestion()) {
        if (!ports_.questions.HoldForQuestion()) {
            WaitForDatabase();
            return;
        }
        const int qid = rounds_.TakeNext();
        std::optional<zdb3::Question> question = ports_.questions.Read(qid);
        // ShowNewQuestion runs while the hold is still taken, so BuildChoices reads the choice
        // questions under the same hold.
        if (question)
            ShowNewQuestion(qid, std::move(*question));
        // Released whether or not the read worked, before the next try or the return.
        ports_.questions.ReleaseAfterQuestion();
        if (question)
            return;
        // A question that cannot be read is passed over; the run and its answers go on.
        ShowStatus(SqlFormatArgs(u"データの取得に失敗しました。(残り問題数：%d)", rounds_.RemainingInRound()));
    }
}

// Another program holds the database: the question it keeps is not passed over but waits,
// with nothing to answer meanwhile (as before the first question), while the window goes
// on answering its keys, its cancel and its close.
void StudyEngine::WaitForDatabase()
{
    // Init makes answers, choices and keys that answer be ignored while waiting, as in StartStudy.
    state_ = StudyState::Init;
    waitsForDatabase_ = true;
    ui_.answerBoxEnabled = false;
    ui_.acceptEnabled = false;
    ui_.choiceButtonEnabled.fill(false);
    ui_.cardJudgeButtonsEnabled = false;
    ui_.judgeMessage = kDatabaseWaitNote;
    // Its tick calls RetryQuestionRead, which may come back here if the database is still held.
    ports_.timers.Start(kDatabaseWaitTimer, kRetryIntervalMsec);
}

void StudyEngine::RetryQuestionRead()
{
    // Undoes WaitForDatabase: Reply again, and Accept re-enabled for typed modes since the wait
    // disabled it.
    state_ = StudyState::Reply;
    waitsForDatabase_ = false;
    ui_.judgeMessage.clear();
    if (IsTyped())
        ui_.acceptEnabled = true;
    // The answer time counts from when the question is shown, not from the first try.
    questionStartTick_ = ports_.clock.TickMsec();
    // ResetQuestionDisplay already ran before the first try, so only the read is repeated here.
    ReadNextQuestion();
}

void StudyEngine::Cancel()
{
    // After the end a cancel does nothing, which also covers a second cancel.
    if (state_ == StudyState::End)
        return;
    // Counts answers of every round, not only the first.
    const bool answered = Counters().rightAll + Counters().wrongAll > 0;
    // In a review round, or before any answer, cancel ends the run at once.
    if (rounds_.Round() != StudyRound::First || !answered) {
        FinishRound();
        Publish();
        return;
    }
    if (rounds_.HasMistakes()) {
        // A limit running out behind the box would judge the question being left.
        limits_.Stop(false);
        Publish();
        // Return leaves the question as it was, though its limit stays stopped; EndNow ends the
        // run; Review falls through to end the first round early.
        switch (ports_.view.AskReviewOnCancel()) {
        case StudyCancelAnswer::Return:
            Publish();
            return;
        case StudyCancelAnswer::EndNow:
            FinishRound();
            Publish();
            return;
        case StudyCancelAnswer::Review:
            break;
        }
    }
    // With no mistakes the first round ends here without asking.
    rounds_.CancelFirstRound();
    // What was pending for the question left behind must not move the run on a second time.
    StopQuestionTimers();
    GoToNextQuestion();
    Publish();
}

void StudyEngine::FinishRound()
{
    // End comes first so timer ticks and keys that still arrive find nothing to do.
    state_ = StudyState::End;
    EmptyAnswerBox();
    StopAllTimers();
    limits_.HideBar();
    ui_.flashLit = false;
    // The end time is stamped before the summary is built, so the summary carries it.
    log_.EndTime = ports_.clock.NowSec();
    Publish();
    const StudyRunSummary summary{log_, Counters(), TotalAnswerMsec(), Keystrokes(), Points()};
    ports_.runEnd.ShowResult(summary);
    StudyRunEndPort &runEnd = ports_.runEnd;
    // The lambda keeps a reference to the port, not to the engine, and closes the window with
    // whatever end SaveRun reports.
    runEnd.SaveRun(summary, trash_, [&runEnd](StudyRunEnd end) { runEnd.Close(end); });
}

// ---- Showing a question ----

void StudyEngine::ResetQuestionDisplay()
{
    ui_.answerTextVisible = mode_.answersShownWithQuestion;
    ui_.mistakeMeaningVisible = false;
    ui_.pronunciationVisible = false;
    if (IsTyped()) {
        ui_.acceptEnabled = true;
        ui_.prompt.clear();
    }
    if (mode_.heardOnly)
        ui_.promptVisible = false;
    // A card starts on its question side unless the option shows the answer side first.
    cardQuestionSide_ = !options_.showAnswerOnMakeExamCard;
    // Lets FinishAnswer run the automatic look-ups once per question, not once per answer.
    lookupsDone_ = false;
    ui_.judgeMessage.clear();
    ui_.answerText.clear();
    ui_.retypeText.clear();
    rounds_.NoteQuestionShown();
    // The answer time of this question counts from here; RetryQuestionRead moves it again after a
    // database wait.
    questionStartTick_ = ports_.clock.TickMsec();
}

void StudyEngine::ShowNewQuestion(int qid, zdb3::Question question)
{
    // With delayed choices the buttons show disabled and without text until the limit's ChoicesDue
    // tick calls ShowDelayedChoices.
    const bool showLimit = limits_.DelaysChoices();
    if (showLimit) {
        ui_.choiceTextsVisible = false;
        ui_.choiceButtonVisible.fill(true);
        ui_.choiceButtonEnabled.fill(false);
    }
    // The question left behind stays reachable for the previous-question tools and speech.
    previousQid_ = currentQid_;
    previous_ = std::move(current_);
    currentQid_ = qid;
    current_ = std::move(question);
    // -1 in previousQid_ means there has been no earlier question in this run.
    ui_.previousButtonVisible = previousQid_ != -1;

    // Built before ShowQuestion, since ShowChoices reads the choiceQuestions_ filled here.
    if (IsFourChoice())
        BuildChoices();
    // What still plays of the last question stops before this one speaks.
    const bool speaksWhenShown = mode_.speechWhenShown != StudyMode::SpeechWhenShown::Nothing;
    if (!speaksWhenShown && options_.stopVoiceOnNextQuestion)
        ports_.sound.StopAll();
    // Speech commands start again from the first answer of each question.
    speakCount_ = 0;
    previousSpeakCount_ = 0;
    ShowQuestion();
    if (!showLimit && IsFourChoice()) {
        ui_.choiceTextsVisible = true;
        ui_.choiceButtonVisible.fill(true);
        ui_.choiceButtonEnabled.fill(true);
    }
    SpeakAtQuestionTime();
    // Timing 0 looks the first answer up as soon as the question shows.
    if (options_.useAutoWebdicSearch && options_.autoWebdicSearchTiming == 0)
        ports_.view.LookUpWebDictionary(current_->GetAnswer(0));

    EmptyAnswerBox();
    hintIndex_ = 0;
    hintLength_ = 0;
    lengthHintCount_ = 0;
    limits_.StartForQuestion();
    // The run's start time is the first question shown, so the start delay is not counted.
    if (!runStarted_) {
        runStarted_ = true;
        log_.StartTime = ports_.clock.NowSec();
    }
    // Also after a question left in its re-input by the cancel command, which had disabled it.
    ui_.answerBoxEnabled = true;
    if (IsCard())
        ui_.cardJudgeButtonsEnabled = true;
    FocusQuestion();
    TraceQuestionAsked();
}

// Written once the window takes the reply, so that a reader driving the window from outside
// types or chooses only then; keys that came earlier would have gone with the last question.
void StudyEngine::TraceQuestionAsked() const
{
    // The right position is written one-based.
    if (IsFourChoice())
        TracePrintf("%s%d\n", TraceLines::kRightChoice, choices_.rightPosition + 1);
    TracePrintf("%s%d\n", TraceLines::kQuestionAsked, currentQid_);
}

void StudyEngine::BuildChoices()
{
    // Caches each read so a question offered as a candidate is read at most once; the current one
    // is seeded and never re-read.
    std::map<int, std::optional<zdb3::Question>> read;
    read.emplace(currentQid_, *current_);
    const auto choiceTextOf = [&](int qid) -> std::optional<QString> {
        auto found = read.find(qid);
        if (found == read.end())
            found = read.emplace(qid, ports_.questions.Read(qid)).first;
        if (!found->second)
            return std::nullopt;
        return QuestionSides::ChoiceText(*found->second, params_.mode, false, options_.useSelectionStrReturn);
    };
    // Candidates are found from the current question and its first answer.
    const std::vector<int> candidates = ports_.questions.ChoiceCandidates(currentQid_, current_->GetAnswer(0));
    choices_ = ChoiceBuilder::Build(currentQid_, candidates, ports_.random, choiceTextOf);
    for (size_t slot = 0; slot < choiceQuestions_.size(); ++slot) {
        const int qid = choices_.qids[slot];
        // An id below 1 is an empty slot; an id never read gets an empty entry from operator[], so
        // both show kNoChoice.
        choiceQuestions_[slot] = qid >= 1 ? read[qid] : std::nullopt;
    }
}

void StudyEngine::ShowQuestion()
{
    const zdb3::Question &question = *current_;
    // The judge starts afresh for this question, so an edited question re-shown through
    // ShowCurrentAs also replaces the answers it judges against.
    judge_.StartQuestion(question);
    if (IsCard()) {
        ShowCardSide();
    } else {
        ui_.prompt = QuestionSides::Prompt(question, params_.mode);
        if (IsFourChoice())
            ShowChoices(false);
        if (mode_.answersShownWithQuestion)
            ui_.answerText = QuestionSides::SpeedReplyText(question);
    }
    ShowHintControls();
}

void StudyEngine::TakeEditedQuestion(const zdb3::Question &stored)
{
    // The previous question is only replaced; nothing on screen shows it.
    if (stored.GetQid() == previousQid_)
        previous_ = stored;
    // The current question is re-shown only while the run goes on.
    if (current_ && state_ != StudyState::End && stored.GetQid() == currentQid_)
        ShowCurrentAs(stored);
}

void StudyEngine::ShowCurrentAs(zdb3::Question question)
{
    current_ = std::move(question);
    // Its side among the choices is the edited one; once answered, the choices keep showing
    // both sides.
    for (size_t slot = 0; slot < choiceQuestions_.size(); ++slot) {
        if (choices_.qids[slot] == currentQid_)
            choiceQuestions_[slot] = current_;
    }
    ShowQuestion();
    // Once the question has been answered, its choices keep showing both sides.
    if (IsFourChoice() && state_ != StudyState::Reply && state_ != StudyState::Init)
        ShowChoices(true);
    // The answers are those of the edited question: the one to type again is its first.
    if (state_ == StudyState::Reinput && IsTyped())
        ui_.retypeText = judge_.Answers().GetText(judge_.Answers().FirstUnmatched());
    Publish();
}

void StudyEngine::PauseAnswerClock()
{
    // A second pause keeps the first tick, so nested pauses measure from the earliest.
    if (!pausedAtTick_)
        pausedAtTick_ = ports_.clock.TickMsec();
}

void StudyEngine::ResumeAnswerClock()
{
    if (!pausedAtTick_)
        return;
    const qint64 pausedAt = *pausedAtTick_;
    pausedAtTick_.reset();
    const qint64 now = ports_.clock.TickMsec();
    // Only the pause since the question was shown is its own.
    questionStartTick_ += now - std::max(pausedAt, questionStartTick_);
    // The time limits skip the same pause.
    limits_.LeaveOut(pausedAt, now);
}

void StudyEngine::ShowInDescription(const QString &markup)
{
    // Replaces the question's description with markup given from outside; hints count as shown.
    ui_.description = markup;
    ui_.descriptionVisible = true;
    ui_.hintButtonVisible = false;
    ui_.showHint = true;
    Publish();
}

void StudyEngine::ShowChoices(bool bothSides)
{
    for (size_t slot = 0; slot < choiceQuestions_.size(); ++slot) {
        const std::optional<zdb3::Question> &question = choiceQuestions_[slot];
        ui_.choiceTexts[slot] = question ? QuestionSides::ChoiceText(*question, params_.mode, bothSides,
                                                                     options_.useSelectionStrReturn)
                                         : kNoChoice;
    }
}

void StudyEngine::ShowHintControls()
{
    const zdb3::Question &question = *current_;
    // Built without the answers; FinishAnswer rebuilds it with them.
    ui_.description = QuestionSides::DescriptionText(question, false);
    ui_.descriptionVisible = false;
    const bool hasHints = question.GetHintCount() > 0;
    // With alwaysShowHint the hint text shows at once and no hint button is offered.
    ui_.showHint = hasHints && options_.alwaysShowHint;
    ui_.hintButtonVisible = hasHints && !options_.alwaysShowHint;
    ui_.hintButtonEnabled = ui_.hintButtonVisible;
}

void StudyEngine::ShowCardSide()
{
    const zdb3::Question &question = *current_;
    if (cardQuestionSide_) {
        ui_.prompt = QuestionSides::QuestionLines(question);
        ui_.pronunciation.clear();
        ui_.pronunciationVisible = false;
    } else {
        ui_.prompt = QuestionSides::AnswerLines(question);
        // Turning to the answer side speaks the next answer in turn and shows its pronunciation.
        SpeakNextAnswerOf(current_, speakCount_);
        ShowPronunciation(-1, QuestionSides::AnswerText(question, -1));
    }
    // Only the button leading to the other side is visible, and the focus goes to it.
    ui_.questionCardButtonVisible = !cardQuestionSide_;
    ui_.answerCardButtonVisible = cardQuestionSide_;
    ports_.view.SetFocus(cardQuestionSide_ ? StudyFocus::AnswerCardButton : StudyFocus::QuestionCardButton);
}

void StudyEngine::SpeakAtQuestionTime()
{
    const zdb3::Question &question = *current_;
    switch (mode_.speechWhenShown) {
    case StudyMode::SpeechWhenShown::AllAnswers: {
        const QString answers = QuestionSides::AnswerText(question, -1);
        // A question only heard would be given away by its pronunciation.
        if (!mode_.heardOnly)
            ShowPronunciation(-1, answers);
        CopyAndSpeak(&question, answers, true);
        break;
    }
    case StudyMode::SpeechWhenShown::ShownAnswers:
        // Speaks whatever answer text ResetQuestionDisplay and ShowQuestion left, which may be
        // empty.
        CopyAndSpeak(&question, ui_.answerText, true);
        ShowPronunciation(-1, ui_.answerText);
        break;
    case StudyMode::SpeechWhenShown::Nothing:
        break;
    }
}

void StudyEngine::FocusQuestion()
{
    if (IsTyped())
        ports_.view.SetFocus(StudyFocus::AnswerBox);
    else if (IsFourChoice())
        ports_.view.SetFocus(StudyFocus::FirstChoice);
    else
        ports_.view.SetFocus(StudyFocus::CardOk);
}

void StudyEngine::ShowPronunciation(int index, const QString &word)
{
    if (!options_.showPronounce || !current_)
        return;
    // The question's own pronunciation comes first; the dictionary is asked only when that is
    // empty. Nothing shows when both are empty.
    QString text = QuestionSides::PronunciationText(*current_, index);
    if (text.isEmpty())
        text = ports_.view.DictionaryPronunciation(word);
    ui_.pronunciation = text;
    ui_.pronunciationVisible = !text.isEmpty();
}

void StudyEngine::ShowQuestionCard()
{
    // Turning is allowed only while the question waits for its answer.
    if (!IsCard() || state_ != StudyState::Reply || !current_)
        return;
    cardQuestionSide_ = !cardQuestionSide_;
    ui_.cardJudgeButtonsEnabled = true;
    ShowCardSide();
    Publish();
}

void StudyEngine::ShowAnswerCard()
{
    // Either button turns the card over: each names the side it turns to, and a card that
    // already shows that side turns back.
    ShowQuestionCard();
}

// ---- Answering ----

void StudyEngine::OnAnswerChanged(const QString &text)
{
    // The box told of the engine's own change: it judges nothing, and the engine is in the
    // middle of a step.
    if (settingAnswerBox_)
        return;
    typed_ = text;
    // Without decideWithoutReturn the typed text is only kept until Accept.
    if (!options_.decideWithoutReturn || !IsTyped())
        return;
    if (state_ != StudyState::Reply && state_ != StudyState::Reinput)
        return;
    // The judge decides whether the text typed so far already completes the answer or the
    // re-input.
    if (judge_.AcceptsWhileTyping(text, state_ == StudyState::Reinput))
        Accept();
}

void StudyEngine::Accept()
{
    // Also reached from a limit running out; Init, the wait states and End ignore it.
    switch (state_) {
    case StudyState::Reply:
        // A card is judged by its own buttons only.
        if (IsCard())
            return;
        JudgeTypedAnswer();
        break;
    case StudyState::Reinput:
        if (IsTyped())
            CheckReinput();
        break;
    case StudyState::WaitNextTrigger:
        GoToNextQuestion();
        break;
    default:
        return;
    }
    Publish();
}

void StudyEngine::JudgeTypedAnswer()
{
    // Stops the limit first so it cannot run out during the judging below.
    limits_.Stop(true);
    const AnswerJudge::AcceptOutcome outcome = judge_.Accept(typed_, ports_.random);
    if (outcome.message)
        ui_.judgeMessage = *outcome.message;
    switch (outcome.verdict) {
    case AnswerJudge::Verdict::Correct:
        PlayJudgeSound(true);
        scores_.AddKeystrokes(outcome.keystrokes);
        // A typed answer with more answers to give stays in Reply with an empty box.
        if (!outcome.questionFinished) {
            EmptyAnswerBox();
            ports_.view.SetFocus(StudyFocus::AnswerBox);
            return;
        }
        break;
    case AnswerJudge::Verdict::Wrong:
        OnWrongAnswer();
        break;
    case AnswerJudge::Verdict::GiveUp:
        // A four-choice question whose time ran out: one give-up, as its button gives.
        ChooseAnswer(AnswerJudge::kGiveUpPosition);
        return;
    case AnswerJudge::Verdict::EndCommand:
        Cancel();
        return;
    case AnswerJudge::Verdict::ExitCommand:
        // Exit closes the window at once without FinishRound, so nothing is saved.
        aborted_ = true;
        state_ = StudyState::End;
        StopAllTimers();
        ports_.runEnd.Close(StudyRunEnd::Exited);
        return;
    case AnswerJudge::Verdict::Ignored:
        return;
    }
    // A heard-only question shows its prompt once it is answered.
    if (mode_.heardOnly)
        ui_.promptVisible = true;
    ui_.acceptEnabled = false;
    ui_.answerTextVisible = true;
    FinishAnswer(outcome.verdict == AnswerJudge::Verdict::Correct);
}

void StudyEngine::Choose(int position)
{
    if (!IsFourChoice() || position < 0 || position >= kChoiceButtons)
        return;
    // Hidden or disabled buttons take no press, so delayed choices and the wrong buttons during
    // re-input cannot be chosen by key.
    if (!ui_.choiceButtonVisible[size_t(position)] || !ui_.choiceButtonEnabled[size_t(position)])
        return;
    if (state_ == StudyState::Reply)
        ChooseAnswer(position);
    else if (state_ == StudyState::Reinput)
        CheckReinputChoice(position);
    else
        return;
    Publish();
}

void StudyEngine::ChooseAnswer(int position)
{
    limits_.Stop(true);
    FinishAnswer(AnswerJudge::IsRightChoice(position, choices_.rightPosition));
}

void StudyEngine::CardOk()
{
    // FinishAnswer disables the card buttons, so a second press on the same question is ignored.
    if (!IsCard() || state_ != StudyState::Reply || !ui_.cardJudgeButtonsEnabled)
        return;
    FinishAnswer(true);
    Publish();
}

void StudyEngine::CardNg()
{
    if (!IsCard() || state_ != StudyState::Reply || !ui_.cardJudgeButtonsEnabled)
        return;
    FinishAnswer(false);
    Publish();
}

void StudyEngine::OnWrongAnswer()
{
    PlayJudgeSound(false);
    // Each wrong answer is recorded once, by whichever finish path handles its mode.
    rounds_.AddMistake(currentQid_);
}

void StudyEngine::PlayJudgeSound(bool right)
{
    const QString file = JudgeSoundFile(right, options_.judge);
    if (!file.isEmpty())
        ports_.sound.PlaySoundFile(file);
}

void StudyEngine::FinishAnswer(bool correct)
{
    lastCorrect_ = correct;
    const zdb3::Question &question = *current_;
    // After an answer the description shows with its answers if the question has a description or
    // a hint.
    if (question.GetDescriptionCount() > 0 || question.GetHintCount() > 0) {
        ui_.description = QuestionSides::DescriptionText(question, true);
        ui_.descriptionVisible = true;
        ui_.hintButtonVisible = false;
        ui_.showHint = true;
    }
    // The round goes in as its enum value, along with the time since the question was shown.
    scores_.RecordAnswer(currentQid_, correct, int(rounds_.Round()), ports_.clock.NowSec(), SinceQuestionShown());
    if (!lookupsDone_) {
        lookupsDone_ = true;
        ports_.view.RunAutoLookups();
    }
    // In a review round only right answers advance the bar, since wrong ones come back.
    if (rounds_.Round() == StudyRound::First || correct)
        ++ui_.progressPosition;
    if (options_.stopVoiceOnNextQuestion)
        ports_.sound.StopAll();
    // Cards are judged once per question.
    ui_.cardJudgeButtonsEnabled = false;

    if (IsTyped())
        FinishTypedAnswer(correct);
    else if (IsFourChoice())
        FinishChoiceAnswer(correct);
    else
        FinishCardAnswer(correct);
}

void StudyEngine::FinishTypedAnswer(bool correct)
{
    if (correct) {
        WaitAfterAnswer();
        return;
    }
    ui_.mistakeMeaningVisible = mode_.showsMistakeMeaning;
    if (mode_.speaksAnswers) {
        const int index = judge_.Answers().FirstUnmatched();
        ShowPronunciation(index, judge_.Answers().GetText(index));
    }
    // The box stays disabled through the flash; StartReinput enables it again.
    ui_.answerBoxEnabled = false;
    StartWrongFlash();
}

void StudyEngine::FinishChoiceAnswer(bool correct)
{
    const zdb3::Question &question = *current_;
    ShowChoices(true);
    ui_.choiceTextsVisible = true;
    const QString answers = QuestionSides::AnswerText(question, -1);
    if (!correct) {
        OnWrongAnswer();
        ui_.choiceButtonEnabled.fill(false);
        ShowPronunciation(-1, answers);
        StartWrongFlash();
        return;
    }
    PlayJudgeSound(true);
    ui_.judgeMessage = QStringLiteral("正解！");
    ShowPronunciation(-1, answers);
    if (mode_.speaksAnswers)
        CopyAndSpeak(&question, answers, true);
    // After a right choice only the right button stays visible.
    for (int button = 0; button < kChoiceButtons; ++button)
        ui_.choiceButtonVisible[size_t(button)] = button == choices_.rightPosition;
    if (WaitsForKeyAfterRightAnswer())
        WaitForNextTrigger();
    else
        WaitAfterAnswer();
}

void StudyEngine::FinishCardAnswer(bool correct)
{
    if (correct) {
        PlayJudgeSound(true);
        ui_.judgeMessage = QStringLiteral("正解！");
        WaitAfterAnswer();
        return;
    }
    ui_.judgeMessage = QStringLiteral("がんばりましょう！");
    OnWrongAnswer();
    StartWrongFlash();
}

void StudyEngine::WaitAfterAnswer()
{
    state_ = StudyState::WaitDisplayAnswer;
    // A right typed answer steps through its answers one by one; others wait once for
    // correctWaitMsec.
    if (lastCorrect_ && IsTyped())
        ShowAnswersOneByOne();
    else
        ports_.timers.Start(kAfterAnswerTimer, options_.correctWaitMsec);
}

bool StudyEngine::WaitsForKeyAfterRightAnswer() const
{
    switch (mode_.keyAfterRight) {
    case StudyMode::KeyAfterRight::Never:
        return false;
    case StudyMode::KeyAfterRight::WhenAsked:
        return options_.stopAfterAnswer;
    case StudyMode::KeyAfterRight::Always:
        return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

void StudyEngine::ShowAnswersOneByOne()
{
    if (mode_.answersShownWithQuestion)
        ui_.answerTextVisible = false;
    answerShown_ = 0;
    ShowAnswerInTurn();
}

void StudyEngine::ShowAnswerInTurn()
{
    const CAnswerList &answers = judge_.Answers();
    // The timer is restarted even when there is no answer to show, so AfterWait still follows.
    // Example: 3 answers and 1000 ms show each for a second, then AfterWait.
    if (answerShown_ < answers.Size()) {
        const QString answer = answers.GetText(answerShown_);
        ui_.answerText = answer;
        if (mode_.speaksAnswers) {
            CopyAndSpeak(&*current_, answer, false);
            ShowPronunciation(answerShown_, answer);
        } else if (options_.useClipboardCopyOnPronounce) {
            ports_.view.CopyToClipboard(answer);
        }
    }
    ports_.timers.Start(kNextAnswerTimer, options_.correctWaitMsec);
}

void StudyEngine::AfterWait()
{
    // A right choice has waited for its key already, when its mode asks for one.
    if (lastCorrect_ && !IsFourChoice() && WaitsForKeyAfterRightAnswer())
        WaitForNextTrigger();
    else
        GoToNextQuestion();
}

void StudyEngine::WaitForNextTrigger()
{
    state_ = StudyState::WaitNextTrigger;
    // Accept, or the NextQuestion command, moves on from here.
    ui_.acceptEnabled = true;
}

void StudyEngine::StartWrongFlash()
{
    state_ = StudyState::WaitFlash;
    ui_.answerText.clear();
    ui_.retypeText.clear();
    // Without the flash the re-input starts at once.
    if (options_.noMistakeFlash) {
        AfterFlash();
        return;
    }
    flashTicks_ = 0;
    ports_.timers.Start(kFlashTimer, kFlashMsec);
}

void StudyEngine::FlashOnce()
{
    // Example: incorrectWaitMsec 500 toggles on six ticks and stops on the seventh, about 700 ms;
    // the even count of toggles leaves the light off.
    if (options_.incorrectWaitMsec - kFlashMsec * flashTicks_ >= 0) {
        ui_.flashLit = !ui_.flashLit;
        ++flashTicks_;
        return;
    }
    ports_.timers.Stop(kFlashTimer);
    ui_.flashLit = false;
    AfterFlash();
}

void StudyEngine::AfterFlash()
{
    // A card has nothing to type again; it goes straight to the next question.
    if (IsCard())
        GoToNextQuestion();
    else
        StartReinput();
}

void StudyEngine::StartReinput()
{
    state_ = StudyState::Reinput;
    const zdb3::Question &question = *current_;
    const AnswerJudge::ReinputStart start = judge_.StartReinput(choices_.rightPosition);
    ui_.judgeMessage = start.message;
    if (IsFourChoice()) {
        for (int button = 0; button < kChoiceButtons; ++button) {
            const bool right = button == choices_.rightPosition;
            // During re-input only the right button shows, and only it can be pressed.
            ui_.choiceButtonVisible[size_t(button)] = right;
            ui_.choiceButtonEnabled[size_t(button)] = right;
        }
        if (mode_.speaksAnswers) {
            const QString answers = QuestionSides::AnswerText(question, -1);
            ShowPronunciation(-1, answers);
            CopyAndSpeak(&question, answers, false);
        }
        ports_.view.SetFocus(StudyFocus::RightChoice);
        return;
    }
    // Shows the meaning of what was first typed wrongly.
    ShowMistakeMeaning(judge_.FirstMistake());
    ui_.retypeText = start.retypeText;
    if (mode_.speaksAnswers && options_.AnyVoice())
        speakSource_ = ports_.sound.Speak(&question, start.retypeText, true);
    CopyAnswers();
    ui_.acceptEnabled = true;
    ui_.answerBoxEnabled = true;
    EmptyAnswerBox();
    ports_.view.SetFocus(StudyFocus::AnswerBox);
}

void StudyEngine::CheckReinput()
{
    const AnswerJudge::ReinputOutcome outcome = judge_.CheckReinput(typed_);
    ui_.judgeMessage = outcome.message;
    // A mismatch shows the meaning of what was typed and asks for the same answer again.
    if (outcome.result == AnswerJudge::ReinputResult::Mismatch) {
        ShowMistakeMeaning(TrimSpacesAndTabs(typed_));
        EmptyAnswerBox();
        ports_.view.SetFocus(StudyFocus::AnswerBox);
        return;
    }
    CopyAnswers();
    const bool speaks = mode_.speaksAnswers;
    if (speaks && options_.AnyVoice())
        speakSource_ = ports_.sound.Speak(&*current_, judge_.Answers().GetText(outcome.matchedIndex), true);
    if (outcome.result == AnswerJudge::ReinputResult::Done) {
        EndReinput();
        return;
    }
    // A partial match moves on to the next answer to type again.
    if (speaks)
        ShowPronunciation(outcome.nextIndex, outcome.retypeText);
    ui_.retypeText = outcome.retypeText;
    EmptyAnswerBox();
    ports_.view.SetFocus(StudyFocus::AnswerBox);
}

void StudyEngine::CheckReinputChoice(int position)
{
    const AnswerJudge::ReinputOutcome outcome = judge_.CheckReinputChoice(position, choices_.rightPosition);
    ui_.judgeMessage = outcome.message;
    if (outcome.result == AnswerJudge::ReinputResult::Done)
        EndReinput();
}

void StudyEngine::EndReinput()
{
    // The answer time includes the re-input, since it is measured from when the question was
    // shown.
    scores_.AddAnswerTime(SinceQuestionShown());
    CopyAnswers();
    // A typed answer was spoken as it was typed again; a chosen one is spoken now.
    if (IsFourChoice() && mode_.speaksAnswers && options_.AnyVoice())
        speakSource_ = ports_.sound.Speak(&*current_, QuestionSides::AnswerText(*current_, -1), true);
    ui_.judgeMessage = QStringLiteral("はい、ごくろうさま！");
    // Cleared so WaitAfterAnswer uses one timed wait instead of stepping through the answers.
    lastCorrect_ = false;
    WaitAfterAnswer();
}

void StudyEngine::EmptyAnswerBox()
{
    SetAnswerBox(QString());
}

void StudyEngine::SetAnswerBox(const QString &text)
{
    // typed_ is set directly because the flag below makes OnAnswerChanged ignore the view's echo
    // of this change.
    typed_ = text;
    settingAnswerBox_ = true;
    ports_.view.SetAnswerBox(text);
    settingAnswerBox_ = false;
}

void StudyEngine::ShowMistakeMeaning(const QString &text)
{
    // The port may hand the text back unchanged when the database is held by another program.
    ui_.mistakeMeaning = ports_.questions.MistakeMeaning(text, params_.qids);
}

// ---- Timers ----

void StudyEngine::OnTimer(int id)
{
    if (StudyTimeLimits::IsLimitTimer(id)) {
        // No limit runs out while the learner is away in the editor.
        if (pausedAtTick_)
            return;
        OnLimitTimer(id);
        Publish();
        return;
    }
    switch (id) {
    case kStatusTimer:
        // Each timer except the flash is one-shot: it is stopped before its step runs.
        ports_.timers.Stop(id);
        ui_.statusMessage.clear();
        break;
    case kAfterAnswerTimer:
        ports_.timers.Stop(id);
        AfterWait();
        break;
    case kStartTimer:
        ports_.timers.Stop(id);
        GoToNextQuestion();
        break;
    case kFlashTimer:
        // The flash keeps its timer running until FlashOnce stops it.
        FlashOnce();
        break;
    case kDatabaseWaitTimer:
        ports_.timers.Stop(id);
        RetryQuestionRead();
        break;
    case kNextAnswerTimer:
        ports_.timers.Stop(id);
        // Each tick shows the next answer until all were shown, then moves on as after any wait.
        ++answerShown_;
        if (answerShown_ < judge_.Answers().Size())
            ShowAnswerInTurn();
        else
            AfterWait();
        break;
    default:
        ports_.timers.Stop(id);
        Trace("Unknown TIMER event received...\n");
        // An unknown timer is stopped and nothing is published.
        return;
    }
    Publish();
}

void StudyEngine::OnLimitTimer(int id)
{
    switch (limits_.OnTimer(id)) {
    case StudyTimeLimits::Tick::RanOut:
        // A limit running out acts as Return: typed text so far is judged, and a four-choice
        // question gives up.
        Accept();
        break;
    case StudyTimeLimits::Tick::ChoicesDue:
        ShowDelayedChoices();
        break;
    case StudyTimeLimits::Tick::Nothing:
        break;
    }
}

void StudyEngine::ShowDelayedChoices()
{
    ui_.choiceTextsVisible = true;
    ui_.choiceButtonEnabled.fill(true);
    ports_.view.SetFocus(StudyFocus::FirstChoice);
}

void StudyEngine::StopQuestionTimers()
{
    // Only timers tied to the current question; the status line and the start timer go on.
    for (int timer : {kAfterAnswerTimer, kFlashTimer, kNextAnswerTimer, kDatabaseWaitTimer})
        ports_.timers.Stop(timer);
    // Stopping the retry timer also ends the database wait it stood for.
    waitsForDatabase_ = false;
    limits_.StopRunning();
    ui_.flashLit = false;
}

void StudyEngine::StopAllTimers()
{
    // Stops the per-question timers first, then the rest, then the bar reset.
    StopQuestionTimers();
    for (int timer : {kStatusTimer, kStartTimer})
        ports_.timers.Stop(timer);
    limits_.StopBarReset();
}

// ---- Keys, commands and tools ----

bool StudyEngine::HandleKey(const StudyKeyPress &press)
{
    // False lets the view handle the key itself.
    if (state_ != StudyState::Reply && state_ != StudyState::Reinput && state_ != StudyState::WaitNextTrigger)
        return false;
    // A trigger key tells the limits that typing began, even if the key maps to no command.
    if (StudyEngineKeys::IsTriggerKey(press))
        limits_.TypingBegan();
    const StudyCommand command = StudyEngineKeys::CommandForKey(
        press, state_ == StudyState::WaitNextTrigger, previousQid_ != -1);
    if (command == StudyCommand::None)
        return false;
    RunCommand(command, false);
    return true;
}

void StudyEngine::RunFunctionButton(int n, Qt::KeyboardModifiers modifiers)
{
    RunCommand(StudyEngineKeys::CommandForFunctionButton(n, modifiers), true);
}

void StudyEngine::RunCommand(StudyCommand command, bool fromButton)
{
    switch (command) {
    case StudyCommand::None:
        return;
    case StudyCommand::NextQuestion:
        // Outside WaitNextTrigger the command only publishes.
        if (state_ == StudyState::WaitNextTrigger)
            GoToNextQuestion();
        break;
    case StudyCommand::StopLimitsAndSounds:
        limits_.Stop(false);
        ports_.sound.StopAll();
        break;
    case StudyCommand::Hint:
        ShowHint();
        // ShowHint publishes itself, and returns without changes when no hint can be shown.
        return;
    case StudyCommand::HintsPerAnswer:
        RevealHintCharacter();
        break;
    case StudyCommand::AnswerLengthHint:
        ShowAnswerLength();
        break;
    case StudyCommand::SpeakAnswer:
        SpeakNextAnswerOf(current_, speakCount_);
        break;
    case StudyCommand::SpeakPreviousAnswer:
        SpeakNextAnswerOf(previous_, previousSpeakCount_);
        break;
    case StudyCommand::PreviousQuestionMenu:
        if (previousQid_ == -1)
            return;
        // Tools that open a menu stop the limit first, so it cannot run out behind the menu.
        limits_.Stop(false);
        ports_.view.RunTool(command, fromButton);
        break;
    case StudyCommand::ContextMenu:
    case StudyCommand::SpeakExamples:
        limits_.Stop(false);
        ports_.view.RunTool(command, fromButton);
        break;
    case StudyCommand::AssignPronunciationSymbols:
        ports_.view.RunTool(command, fromButton);
        ShowStatus(QStringLiteral("発音記号を割り当てました"));
        // ShowStatus publishes itself.
        return;
    default:
        ports_.view.RunTool(command, fromButton);
        break;
    }
    Publish();
}

void StudyEngine::ShowHint()
{
    // Ignored when the description is already open or the question has no hints.
    if (!current_ || ui_.descriptionVisible || current_->GetHintCount() == 0)
        return;
    ui_.descriptionVisible = true;
    ui_.hintButtonVisible = false;
    ui_.showHint = true;
    // The limits learn of the hint so they can account for it.
    limits_.HintShown();
    Publish();
}

void StudyEngine::RevealHintCharacter()
{
    if (!current_)
        return;
    const bool fromAnswers = mode_.hintSide == StudyMode::Side::Answer;
    const std::vector<QString> &items = fromAnswers ? current_->GetAnswerList() : current_->GetQuestionList();
    if (items.empty())
        return;
    const auto itemAt = [&items](int index) {
        QString text = items[size_t(index)];
        StripPartOfSpeechTags(text);
        return text;
    };
    // Each press shows one more character of the same answer, up to three, then starts over on the
    // next answer. Example: "apple" then "pear" gives a, ap, app, p, pe, pea, a.
    ++hintLength_;
    QString source = itemAt(hintIndex_ % int(items.size()));
    // A shorter answer moves on sooner: "at" gives a, at, then the next answer.
    if (hintLength_ > 3 || hintLength_ > source.size()) {
        hintIndex_ = (hintIndex_ + 1) % int(items.size());
        hintLength_ = 1;
        source = itemAt(hintIndex_);
    }
    SetAnswerBox(source.left(hintLength_));
    // The answer number is shown one-based.
    ShowStatus(SqlFormatArgs(u"答え %d のヒントです", hintIndex_ + 1));
}

void StudyEngine::ShowAnswerLength()
{
    if (!current_)
        return;
    std::vector<QString> answers;
    // The judge's answers are preferred; the question's list is used only when the judge has none.
    for (int i = 0; i < judge_.Answers().Size(); ++i)
        answers.push_back(judge_.Answers().GetText(i));
    if (answers.empty())
        answers = current_->GetAnswerList();
    if (answers.empty())
        return;
    // Each press names the next answer in turn; the count is QString::size, in UTF-16 code units.
    const int index = lengthHintCount_++ % int(answers.size());
    ShowStatus(SqlFormatArgs(u"答え %d は %d 文字です", index + 1, int(answers[size_t(index)].size())));
}

void StudyEngine::CopyAndSpeak(const zdb3::Question *question, const QString &text, bool purge)
{
    if (options_.useClipboardCopyOnPronounce)
        ports_.view.CopyToClipboard(text);
    if (options_.AnyVoice())
        speakSource_ = ports_.sound.Speak(question, text, purge);
}

void StudyEngine::CopyAnswers()
{
    if (options_.useClipboardCopyOnPronounce && current_)
        ports_.view.CopyToClipboard(QuestionSides::AnswerText(*current_, -1));
}

void StudyEngine::SpeakNextAnswerOf(const std::optional<zdb3::Question> &question, int &counter)
{
    if (!question)
        return;
    const std::vector<QString> &answers = question->GetAnswerList();
    const int count = int(answers.size());
    // Tries each answer at most once, skipping empty ones. Example: answers a, (empty), c with the
    // counter at 1 speak c and leave the counter at 3. No answers speak nothing.
    for (int tried = 0; tried < count; ++tried) {
        const QString &answer = answers[size_t(counter++ % count)];
        if (!answer.isEmpty()) {
            CopyAndSpeak(&*question, answer, true);
            return;
        }
    }
}

void StudyEngine::MarkCurrentForTrash()
{
    MarkForTrash(currentQid_, QStringLiteral("現在表示している問題をゴミ箱に移動しました"));
}

void StudyEngine::MarkPreviousForTrash()
{
    MarkForTrash(previousQid_, QStringLiteral("直前に回答した問題をゴミ箱に移動しました"));
}

void StudyEngine::MarkForTrash(int qid, const QString &done)
{
    // -1 means there is no such question, so nothing is marked.
    if (qid == -1)
        return;
    // A question already marked only gets a notice; trash_ goes to SaveRun when the run ends.
    if (std::find(trash_.begin(), trash_.end(), qid) != trash_.end()) {
        ShowStatus(QStringLiteral("既にその問題はゴミ箱に移動しています"));
        return;
    }
    trash_.push_back(qid);
    ShowStatus(done);
}

void StudyEngine::ShowStatus(const QString &text)
{
    ui_.statusMessage = text;
    // Restarting the timer gives the newest message its full two seconds.
    ports_.timers.Start(kStatusTimer, kStatusMsec);
    Publish();
}
