#pragma once

// What the learner can ask of a run by a key or a function button besides answering.
// Some the engine carries out itself; the others are menus, dialogs, the skin and lookups,
// which the window carries out (IsWindowCommand).
enum class StudyCommand
{
    None,
    NextQuestion,               // a trigger key while waiting for one
    StopLimitsAndSounds,        // ESC
    Hint,                       // show the hints
    HintsPerAnswer,             // one more character of an answer into the box
    AnswerLengthHint,           // the length of the next answer in the status
    SpeakAnswer,                // the current question's next answer item
    SpeakPreviousAnswer,        // the previous question's next answer item
    Help,
    ContextMenu,
    PreviousQuestionMenu,
    SearchDialog,
    FirstWebDictionary,
    WebDictionaryMenu,
    AssignPronunciationSymbols,
    ReloadSkin,
    SkinMenu,
    QuestionList,
    SpeakExamples,
    DictionaryLookup,
    ShowExamples,
    OptionsDialog,
};

inline constexpr bool IsWindowCommand(StudyCommand command)
{
    return command >= StudyCommand::Help;
}
