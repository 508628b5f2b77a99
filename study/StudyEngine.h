#pragma once

#include "db/LockPatience.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/Question.h"
#include "study/AnswerJudge.h"
#include "study/ChoiceSlots.h"
#include "study/ScoreBoard.h"
#include "study/StudyEngineKeys.h"
#include "study/StudyEngineOptions.h"
#include "study/StudyEnginePorts.h"
#include "study/StudyEngineState.h"
#include "study/StudyRounds.h"
#include "study/StudyRunParams.h"
#include "study/StudySoundPort.h"
#include "study/StudyTimeLimits.h"
#include "study/StudyViewState.h"

#include <array>
#include <optional>
#include <vector>

// One study run, as the question on screen and its answer: shows the question its rounds
// (StudyRounds) give, has the answer judged and scored, and ends with the result and the
// run's records. What its mode does differently is read from the mode's row
// (StudyMode::Of); the time limits are StudyTimeLimits. The study window drives it (answers,
// choices, cards, keys, commands, its timers firing) and implements its ports; everything
// the window shows is in ViewState(). Nothing here waits: each call does its step and
// returns.
class StudyEngine
{
public:
    // Timer ids of the window's timers.
    static constexpr int kStatusTimer = 1;          // clears the status message
    static constexpr int kAfterAnswerTimer = 2;     // the judged answer has been shown long enough
    static constexpr int kStartTimer = 3;           // the first question
    static constexpr int kFlashTimer = 4;           // one flash after a mistake
    static constexpr int kNextAnswerTimer = 5;      // the next answer of a right typed answer
    static constexpr int kDatabaseWaitTimer = 10;   // another try at a question another program kept
    static constexpr int kReplyStartLimitTimer = StudyTimeLimits::kReplyStartLimitTimer;
    static constexpr int kReplyLimitTimer = StudyTimeLimits::kReplyLimitTimer;
    static constexpr int kLimitBarResetTimer = StudyTimeLimits::kLimitBarResetTimer;
    static constexpr int kShowLimitTimer = StudyTimeLimits::kShowLimitTimer;

    // log is the handle of the run's records (the application's connection); the engine
    // only fills the run's DailyLog, the run-end port stores it.
    StudyEngine(const StudyRunParams &params, StudyEngineOptions options, StudyEnginePorts ports,
                sqliteplus::StatementPtr log);
    // The score keeps a reference to the run's log.
    StudyEngine(const StudyEngine &) = delete;
    StudyEngine &operator=(const StudyEngine &) = delete;

    // Said while the next question waits for another program to give the database back.
    static const QString kDatabaseWaitNote;

    // Begins the run: the first question follows after a second. A run without questions
    // closes at once.
    void Start();
    void OnTimer(int id);

    // The answer box's text changed (as typed, or as the engine set it).
    void OnAnswerChanged(const QString &text);
    // The accept command: the accept button, ENTER, or a time limit running out.
    void Accept();
    // A choice button: positions 0..3, and AnswerJudge::kGiveUpPosition.
    void Choose(int position);
    // Card mode: turn the card (either button turns it over), and judge it.
    void ShowQuestionCard();
    void ShowAnswerCard();
    void CardOk();
    void CardNg();
    // The cancel button, the close box, or "!end".
    void Cancel();

    // A key pressed in the window (after the skin had its chance); true when it was used.
    bool HandleKey(const StudyKeyPress &press);
    // A command from a function button, a key or a menu.
    void RunFunctionButton(int n, Qt::KeyboardModifiers modifiers);
    void RunCommand(StudyCommand command, bool fromButton);
    // The hint button.
    void ShowHint();
    // The trash-box commands of the context menus; the questions leave the set at the end.
    void MarkCurrentForTrash();
    void MarkPreviousForTrash();
    // A question of the run was edited and stored as stored: the current one is shown
    // again, the previous one kept for its menu and its speech. Nothing is read: what the
    // save stored is in hand, and another program may hold the database by now.
    void TakeEditedQuestion(const zdb3::Question &stored);
    // The learner leaves the question for the question editor: until ResumeAnswerClock the
    // time counts neither as the question's answering time nor against its time limits.
    void PauseAnswerClock();
    void ResumeAnswerClock();
    // Shows a text of the window's tools (the examples) in the description control, in
    // place of the hints.
    void ShowInDescription(const QString &markup);
    // A status message, cleared after two seconds.
    void ShowStatus(const QString &text);

    const StudyViewState &ViewState() const { return ui_; }
    StudyState State() const { return state_; }
    StudyRound Round() const { return rounds_.Round(); }
    int Mode() const { return params_.mode; }
    const std::vector<int> &RunQids() const { return params_.qids; }

    const ScoreCounters &Counters() const { return scores_.Counters(); }
    int Points() const { return scores_.Points(); }
    qint64 TotalAnswerMsec() const { return scores_.TotalAnswerMsec(); }
    int Keystrokes() const { return scores_.Keystrokes(); }
    const zdb3::DailyLog &Log() const { return log_; }

    int ReviewPasses1() const { return rounds_.ReviewPasses1(); }
    int ReviewPasses2() const { return rounds_.ReviewPasses2(); }
    // Questions left in the round, the first round's rest saved while a review runs, and
    // the mistakes of the round so far.
    int RemainingInRound() const { return rounds_.RemainingInRound(); }
    int SavedFirstRoundRest() const { return rounds_.SavedFirstRoundRest(); }
    int RoundMistakeCount() const { return rounds_.RoundMistakeCount(); }
    // The round's size as the skin shows it: every question of the run in the first round,
    // in a review round those shown plus those left; 0 once the run is over.
    int QuestionsInRound() const;

    int CurrentQid() const { return currentQid_; }
    int PreviousQid() const { return previousQid_; }
    const zdb3::Question *CurrentQuestion() const { return current_ ? &*current_ : nullptr; }
    const zdb3::Question *PreviousQuestion() const { return previous_ ? &*previous_ : nullptr; }
    const CAnswerList &Answers() const { return judge_.Answers(); }
    const ChoiceSlots &Choices() const { return choices_; }
    StudySpeakSource SpeakSource() const { return speakSource_; }
    const std::vector<int> &TrashMarks() const { return trash_; }
    bool Finished() const { return finished_; }
    bool Aborted() const { return aborted_; }
    // The next question waits for another program to give the database back.
    bool WaitsForDatabase() const { return waitsForDatabase_; }

private:
    bool IsTyped() const;
    bool IsFourChoice() const;
    bool IsCard() const;
    qint64 SinceQuestionShown();
    void Publish();
    QString Instruction() const;

    // Moving through the run.
    void ShowFirstRoundProgress();
    bool ChooseNextQuestion();
    bool EndRound();
    void StartStudy();
    void GoToNextQuestion();
    void PrepareNextQuestion();
    void ReadNextQuestion();
    void WaitForDatabase();
    void RetryQuestionRead();
    void FinishRound();

    // Showing a question.
    void ResetQuestionDisplay();
    void ShowNewQuestion(int qid, zdb3::Question question);
    void BuildChoices();
    void ShowQuestion();
    // Shows question in place of the current one, which it is the edited and stored form of.
    void ShowCurrentAs(zdb3::Question question);
    void ShowChoices(bool bothSides);
    void ShowHintControls();
    void ShowCardSide();
    void SpeakAtQuestionTime();
    void FocusQuestion();
    void TraceQuestionAsked() const;
    void ShowPronunciation(int index, const QString &word);

    // Answering.
    void JudgeTypedAnswer();
    void ChooseAnswer(int position);
    void OnWrongAnswer();
    void PlayJudgeSound(bool right);
    void FinishAnswer(bool correct);
    void FinishTypedAnswer(bool correct);
    void FinishChoiceAnswer(bool correct);
    void FinishCardAnswer(bool correct);
    void WaitAfterAnswer();
    bool WaitsForKeyAfterRightAnswer() const;
    void ShowAnswersOneByOne();
    void ShowAnswerInTurn();
    void AfterWait();
    void WaitForNextTrigger();
    void StartWrongFlash();
    void FlashOnce();
    void AfterFlash();
    void StartReinput();
    void CheckReinput();
    void CheckReinputChoice(int position);
    void EndReinput();
    void EmptyAnswerBox();
    void SetAnswerBox(const QString &text);
    void ShowMistakeMeaning(const QString &text);

    // Timers.
    void OnLimitTimer(int id);
    void ShowDelayedChoices();
    void StopQuestionTimers();
    void StopAllTimers();

    // Speech and tools.
    void CopyAndSpeak(const zdb3::Question *question, const QString &text, bool purge);
    void CopyAnswers();
    void SpeakNextAnswerOf(const std::optional<zdb3::Question> &question, int &counter);
    void RevealHintCharacter();
    void ShowAnswerLength();
    void MarkForTrash(int qid, const QString &done);

    StudyRunParams params_;
    const StudyMode::Traits &mode_;
    StudyEngineOptions options_;
    StudyEnginePorts ports_;
    zdb3::DailyLog log_;
    ScoreBoard scores_;
    AnswerJudge judge_;
    StudyRounds rounds_;
    StudyTimeLimits limits_;
    std::vector<int> trash_;

    StudyState state_ = StudyState::Init;
    bool runStarted_ = false;
    bool finished_ = false;
    bool aborted_ = false;
    bool waitsForDatabase_ = false;

    int currentQid_ = -1;
    int previousQid_ = -1;
    std::optional<zdb3::Question> current_;
    std::optional<zdb3::Question> previous_;
    ChoiceSlots choices_;
    std::array<std::optional<zdb3::Question>, 4> choiceQuestions_;
    QString typed_;
    bool settingAnswerBox_ = false;
    bool lastCorrect_ = false;
    bool cardQuestionSide_ = false;
    bool lookupsDone_ = false;
    qint64 questionStartTick_ = 0;
    // When the answer clock was paused; none while it runs.
    std::optional<qint64> pausedAtTick_;

    int flashTicks_ = 0;
    int answerShown_ = 0;

    // Per question: the hint per answer, the answer-length hint and the answers spoken again.
    int hintIndex_ = 0;
    int hintLength_ = 0;
    int lengthHintCount_ = 0;
    int speakCount_ = 0;
    int previousSpeakCount_ = 0;
    StudySpeakSource speakSource_ = StudySpeakSource::None;

    StudyViewState ui_;
};
