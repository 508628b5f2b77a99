#pragma once

#include <array>

// The seven study modes by their number (mid), and what sets each apart. Each mode is one
// row of the table in StudyModeTable.cpp; code that treats the modes differently reads a
// field of the row rather than naming a mode, so a mode's whole behaviour stands in one
// place.
namespace StudyMode {

inline constexpr int kTypeEnglish = 0;     // Japanese shown, English typed
inline constexpr int kChooseJapanese = 1;  // English shown, one of four Japanese sides chosen
inline constexpr int kTypeJapanese = 2;    // English shown, Japanese typed
inline constexpr int kChooseEnglish = 3;   // Japanese shown, one of four English sides chosen
inline constexpr int kSpeedReply = 4;      // the answer shown, typed as fast as possible
inline constexpr int kCard = 5;            // a card turned and judged by the learner
inline constexpr int kDictation = 6;       // the answer heard and typed

inline constexpr int kModeCount = 7;

// How a mode asks: the learner types, chooses one of four, or judges a card. A number that
// is no mode has no family.
enum class Family { None, Typed, FourChoice, Card };

// A side of a question: its question items (Japanese) or its answer items (English).
enum class Side { Question, Answer };

// What is spoken as soon as a question is shown.
enum class SpeechWhenShown {
    Nothing,
    AllAnswers,   // every answer item, joined by spaces
    ShownAnswers, // the answers standing beside the question, as they are shown
};

// Whether a right answer waits for a key before the next question comes.
enum class KeyAfterRight {
    Never,
    WhenAsked, // with the option "stop-after-answer"
    Always,
};

// The time limits of a question, by the options that set them: "-je" the time to start
// typing; "-ej" the time to answer; "-ej4" and "-je4" the time before the choices show and
// the time to choose.
enum class Limits { None, StartTypingJe, AnswerEj, ChoicesEj4, ChoicesJe4 };

struct Traits
{
    int mid;
    // The name in the mode lists, the skin's name of the mode, the mode chooser's button (its
    // text and control id) and what the chooser says the mode asks of the learner. Texts are
    // UTF-8.
    const char *name;
    const char *skinName;
    const char *chooserLabel;
    int chooserButtonId;
    const char *chooserDescription;
    // Shown above the questions of the first round.
    const char *instruction;

    Family family;
    // The side shown as the question; the learner types or chooses the other one.
    Side shownSide;
    // The question is heard, not read: its text shows only once it is answered, and the
    // mode cannot run without a voice.
    bool heardOnly;
    // The answers to type stand beside the question.
    bool answersShownWithQuestion;
    SpeechWhenShown speechWhenShown;
    // The side given by the learner is English: once given (typed, chosen or re-typed) it is
    // spoken and its pronunciation shown.
    bool speaksAnswers;
    KeyAfterRight keyAfterRight;
    // What the hint per answer gives away, a character at a time.
    Side hintSide;
    // A typed answer may be judged by its head or by a part ("judge-by-head-reply",
    // "judge-by-sub-reply").
    bool acceptsPartialAnswers;
    // A wrong typed answer shows what the mistaken text means in the set.
    bool showsMistakeMeaning;
    Limits limits;
    // An answer's points are scaled by it, truncated.
    double pointsFactor;

    // Where the study program offers the mode besides the mode lists. Stored shortcuts and
    // users' command lines name the mode by its switch; the texts are UTF-8.
    //
    // The switch that starts an autorun in the mode ("/je", ...). The command line reads it
    // without regard to case; a desktop shortcut writes it as it stands here.
    const char *commandLineSwitch;
    // A desktop shortcut can start the mode; the shortcut's mode list offers these in the
    // order of the mode lists, each titled by the mode's name.
    bool offeredByShortcut;
    // The main window's command that makes the mode current: its id, its menu text, the
    // status bar's prompt, and its toolbar button's short text (null: the menu text). The
    // toolbar carries every mode's command in the order of the mode lists.
    int commandId;
    const char *commandText;
    const char *commandPrompt;
    const char *toolbarText;
    // The command's place among the mode commands of the study menu; -1 when only the
    // toolbar carries it.
    int studyMenuPlace;
    // The options page of the mode's family shows the mode's time limits (limits) in a
    // group under its name; the groups stand in the order of the modes' numbers.
    bool ownsLimitOptions;
};

// The row of a mode. A number that is no mode has a row of its own: no family, the name
// "モード不明", no skin name and no instruction, nothing spoken or limited, points unscaled,
// no switch, shortcut, command or options.
const Traits &Of(int mid);

// The modes in the order the mode lists offer them (card, four-choice, four-choice R,
// typing, typing R, SpeedReply, dictation).
const std::array<Traits, kModeCount> &InListOrder();

// The place of a mode in InListOrder(); -1 for a number that is no mode.
int ListIndex(int mid);

inline bool IsTyped(int mode) { return Of(mode).family == Family::Typed; }
inline bool IsFourChoice(int mode) { return Of(mode).family == Family::FourChoice; }
inline bool IsCard(int mode) { return Of(mode).family == Family::Card; }

// The side the learner types or chooses.
inline Side AnsweredSide(int mode) { return Of(mode).shownSide == Side::Question ? Side::Answer : Side::Question; }

} // namespace StudyMode
