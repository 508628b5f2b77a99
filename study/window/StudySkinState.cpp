/*
 * Builds the skin's snapshot of a running study from the engine's getters and view state, plus the
 * pronunciation options the window passes in. Only const engine calls are made, so nothing in the
 * run changes. Counters, texts and limit-bar values are copied as they stand; only the review
 * round's shown count is derived here.
 */
#include "study/window/StudySkinState.h"

#include "study/StudyEngine.h"

#include <algorithm>

namespace {

// Maps the engine's speech source to the skin's voice kind one to one. StudySpeakSource::None, and
// any value the switch does not name, gives Voice::None.
SkinDialogState::Voice VoiceOf(StudySpeakSource source)
{
    switch (source) {
    case StudySpeakSource::VoiceFile:
        return SkinDialogState::Voice::VoiceFile;
    case StudySpeakSource::AutoVoiceFile:
        return SkinDialogState::Voice::AutoVoiceFile;
    case StudySpeakSource::Speech5:
        return SkinDialogState::Voice::Speech5;
    case StudySpeakSource::Speech4:
        return SkinDialogState::Voice::Speech4;
    case StudySpeakSource::None:
        break;
    }
    return SkinDialogState::Voice::None;
}

// The engine's review counters ending in 1 become the skin's plain review fields, and those ending
// in 2 become its review2 fields.
void CopyCounters(const ScoreCounters &counters, SkinDialogState &state)
{
    state.correctFirst = counters.rightFirst;
    state.mistakeFirst = counters.wrongFirst;
    state.correctReview = counters.rightReview1;
    state.mistakeReview = counters.wrongReview1;
    state.correctReview2 = counters.rightReview2;
    state.mistakeReview2 = counters.wrongReview2;
    state.correctAll = counters.rightAll;
    state.mistakeAll = counters.wrongAll;
    state.correctNow = counters.rightNow;
    state.mistakeNow = counters.wrongNow;
}

} // namespace

SkinDialogState StudySkinState(const StudyEngine &engine, const StudySkinPronunciation &pronunciation)
{
    const StudyViewState &view = engine.ViewState();
    SkinDialogState state;
    // The step and the round reach the skin as the enums' integer values.
    state.step = int(engine.State());
    state.round = int(engine.Round());
    state.mode = engine.Mode();

    const CAnswerList &answers = engine.Answers();
    // The answers and corrected lists are filled in step, so index i of both refers to the same
    // answer.
    for (int i = 0; i < answers.Size(); ++i) {
        state.answers << answers.GetText(i);
        state.corrected << answers.IsMatched(i);
    }

    state.showPronounce = pronunciation.show;
    state.showPronounceByImage = pronunciation.byImage;
    state.pronunciationText = view.pronunciation;
    state.pronunciationCodes = pronunciation.codes;

    state.voice = VoiceOf(engine.SpeakSource());
    state.answerMsec = engine.TotalAnswerMsec();
    state.keystrokes = engine.Keystrokes();
    state.points = engine.Points();
    CopyCounters(engine.Counters(), state);

    state.remainNow = engine.RemainingInRound();
    state.remainFirst = engine.SavedFirstRoundRest();
    state.mistakeRemain = engine.RoundMistakeCount();
    state.reviewPasses = engine.ReviewPasses1();
    state.review2Passes = engine.ReviewPasses2();
    // In the review-round size below, the question on screen is neither shown nor remaining. A
    // round of 10 questions with 6 left gives 10 - 6 - 1 = 3, and max clamps any negative result
    // to 0. In the first round and at the end, shownInRound keeps its default.
    state.runQuestionCount = int(engine.RunQids().size());
    // A review round's size is what it showed, what it has left and the question asked.
    if (engine.Round() != StudyRound::First && engine.State() != StudyState::End)
        state.shownInRound = std::max(0, engine.QuestionsInRound() - state.remainNow - 1);

    state.showHint = view.showHint;
    state.limitBarShown = view.limitBarVisible;
    state.limitBarPosition = view.limitBarPosition;

    // The view's texts go to the skin under its own names: the instruction becomes the title and
    // the status message becomes the banner.
    state.title = view.instruction;
    state.banner = view.statusMessage;
    state.answerShown = view.answerText;
    state.resultComment = view.judgeMessage;
    return state;
}
