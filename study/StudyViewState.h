#pragma once

#include <QString>
#include <array>

// Everything the study window shows of a run, as the engine last left it. The window copies
// it onto its controls and the skin reads its texts; the window decides nothing of its own.
struct StudyViewState
{
    QString caption;

    // Texts the skin draws: the instruction (%strTitle%), the judge message
    // (%strResultComment%), the status message (%strBanner%), the answer text (%strAnswer%),
    // and the answer to type again after a mistake.
    QString instruction;
    QString judgeMessage;
    QString statusMessage;
    QString answerText;
    QString retypeText;

    // The prompt: the side asked, items one per line, in question-text markup.
    QString prompt;
    bool promptVisible = true;
    // The answer text's own control: shown in speed reply and once a typed answer is judged.
    bool answerTextVisible = false;
    // Descriptions and hints, in question-text markup.
    QString description;
    bool descriptionVisible = false;
    // What the mistaken text means, during the re-input.
    QString mistakeMeaning;
    bool mistakeMeaningVisible = false;
    QString pronunciation;
    bool pronunciationVisible = false;

    bool answerBoxVisible = true;
    bool answerBoxEnabled = false;
    bool acceptEnabled = false;
    // The hint button, and whether the skin is to show the hints.
    bool hintButtonVisible = false;
    bool hintButtonEnabled = false;
    bool showHint = false;
    // The buttons F02 and F03 (hints per answer, answer length), of no use without typing.
    bool typingHintButtonsEnabled = true;
    bool previousButtonVisible = false;

    // The four choices and the five choice buttons (the fifth gives up).
    std::array<QString, 4> choiceTexts;
    bool choiceTextsVisible = false;
    std::array<bool, 5> choiceButtonVisible{};
    std::array<bool, 5> choiceButtonEnabled{};

    // Card mode: the button that turns to the question side is visible while the answer side
    // is shown, and the reverse; OK and NG judge the card.
    bool questionCardButtonVisible = false;
    bool answerCardButtonVisible = false;
    bool cardJudgeButtonsVisible = false;
    bool cardJudgeButtonsEnabled = false;

    // The run's progress, and the time-limit bar (0..1000).
    int progressMaximum = 0;
    int progressPosition = 0;
    bool limitBarVisible = false;
    int limitBarPosition = 0;

    // The window flashes after a mistake: true while its flash is lit.
    bool flashLit = false;
};
