#pragma once

#include <QSize>

#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QWidget;

// The controls of the study window, each registered under the id of its template, and the
// labels of the texts a skin draws (the instruction, the judge message, the status message
// and the run's figures). Until a skin places them, Place gives every study mode a plain
// fixed layout that a learner can read and answer.
class CStudyDlgControls
{
public:
    static constexpr int kDialogId = 130;

    static constexpr int kAcceptId = 1028;
    static constexpr int kCancelId = 2;
    static constexpr int kPreviousId = 3;
    static constexpr int kHintId = 4;
    static constexpr int kEditId = 1209;
    static constexpr int kFirstChoiceButtonId = 1012; // 1012..1015 "&1".."&4", 1016 give up
    static constexpr int kFirstChoiceTextId = 1171;   // 1171..1174
    static constexpr int kQuestionCardId = 1229;
    static constexpr int kAnswerCardId = 1230;
    static constexpr int kCardOkId = 1231;
    static constexpr int kCardNgId = 1232;
    static constexpr int kProgressId = 1070;
    static constexpr int kLimitBarId = 1071;
    static constexpr int kAnswerBoxId = 1026;
    static constexpr int kAnswerTextId = 1100;
    static constexpr int kDescriptionId = 1101;
    static constexpr int kMistakeMeaningId = 1102;
    static constexpr int kPronunciationId = 1103;
    static constexpr int kPromptId = 1208;
    static constexpr int kFirstFunctionButtonId = 1217; // 1217..1228 "F01".."F12"

    static constexpr int kChoices = 4;
    static constexpr int kChoiceButtons = 5;
    static constexpr int kFunctionButtons = 12;
    // The limit bar's range, as the run counts it.
    static constexpr int kLimitBarRange = 1000;

    // The size the plain layout is drawn for.
    static constexpr QSize kDesignSize{640, 600};

    // Builds every control on the surface of the window.
    explicit CStudyDlgControls(QWidget *surface);

    // Places the controls for the study mode over the surface's size: the rows of the
    // question at the top, the answer in the middle, the buttons and bars at the bottom.
    void Place(int mode, QSize size);

    QPushButton *accept;
    QPushButton *cancel;
    QPushButton *previous;
    QPushButton *hint;
    QPushButton *edit;
    std::array<QPushButton *, kChoiceButtons> choiceButtons;
    std::array<QTextEdit *, kChoices> choiceTexts;
    QPushButton *questionCard;
    QPushButton *answerCard;
    QPushButton *cardOk;
    QPushButton *cardNg;
    QProgressBar *progress;
    QProgressBar *limitBar;
    QLineEdit *answerBox;
    QTextEdit *answerText;
    QTextEdit *description;
    QTextEdit *mistakeMeaning;
    QTextEdit *pronunciation;
    QTextEdit *prompt;
    std::array<QPushButton *, kFunctionButtons> functionButtons;

    QLabel *instruction;
    QLabel *judgeMessage;
    QLabel *statusMessage;
    QLabel *figures;

private:
    // Each places the middle rows of its modes and puts away the controls of the other
    // modes; the result is where the description row begins.
    int PlaceTyping(int right);
    int PlaceChoices(int right);
    int PlaceCard(int right);
    void PlaceBottomRows(int descriptionTop, QSize size);
};
