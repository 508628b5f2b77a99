#pragma once

#include "study/StudyEngineCommand.h"
#include "study/StudyViewState.h"

#include <QString>

// The control that is to receive the keyboard.
enum class StudyFocus
{
    AnswerBox,
    FirstChoice,
    RightChoice,
    CardOk,
    QuestionCardButton,
    AnswerCardButton,
};

// The cancel box's three answers: review the mistakes first, end the run now, or go back.
enum class StudyCancelAnswer
{
    Review,
    EndNow,
    Return,
};


// What the study engine needs of its window. The engine owns the run; the window shows it.
class StudyView
{
public:
    virtual ~StudyView() = default;

    // The state changed: show it.
    virtual void Refresh(const StudyViewState &state) = 0;
    // Puts text into the answer box (usually to empty it) with the caret at its end.
    virtual void SetAnswerBox(const QString &text) = 0;
    virtual void SetFocus(StudyFocus focus) = 0;
    // Asks "再回答を行いますか？" when the learner cancels a first round that has mistakes.
    virtual StudyCancelAnswer AskReviewOnCancel() = 0;
    virtual void CopyToClipboard(const QString &text) = 0;
    // The pronunciation of a word from the pronouncing dictionary, as text to show; empty
    // when there is none or when the window draws it as symbol pictures.
    virtual QString DictionaryPronunciation(const QString &word) = 0;
    // Looks word up in the web dictionary (an empty word shows nothing there).
    virtual void LookUpWebDictionary(const QString &word) = 0;
    // The lookups the learner asked for after every answer, run once per question.
    virtual void RunAutoLookups() = 0;
    // Carries out one of the commands that are the window's (IsWindowCommand); fromButton
    // places a menu at the cursor instead of the window's top-left corner.
    virtual void RunTool(StudyCommand command, bool fromButton) = 0;
};
