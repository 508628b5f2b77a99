/*
 * Holds one constant row of traits for each study mode (its texts, which side is shown, speech,
 * hints, limits and a points factor) and finds a row by its mode id. InListOrder hands out the
 * whole table, ListIndex turns an id into the row's position by a linear search, and Of turns it
 * into the row itself, falling back to the kNoMode row for an id found in no row. The table and
 * the fallback have static storage, so each returned reference stays valid for the whole run. The
 * lookups only read, so no state is kept between calls.
 */
#include "db/StudyMode.h"

#include <algorithm>

namespace StudyMode {

namespace {

// One row per mode, in the order of the mode lists.
constexpr std::array<Traits, kModeCount> kModes = {{
    {
        .mid = kCard,
        .name = "カードモード",
        .skinName = "card",
        .chooserLabel = "カードモード(&Q)",
        .chooserButtonId = 1175,
        .chooserDescription = "最初に『問題』や『正解』が表示され、覚えたかどうかを自己申告するモードです",
        .instruction = "覚えたらOKボタンを、まだ覚えてなければNGボタンを押しましょう！",
        .family = Family::Card,
        .shownSide = Side::Question,
        .heardOnly = false,
        .answersShownWithQuestion = false,
        .speechWhenShown = SpeechWhenShown::Nothing,
        .speaksAnswers = false,
        .keyAfterRight = KeyAfterRight::Never,
        .hintSide = Side::Question,
        .acceptsPartialAnswers = false,
        .showsMistakeMeaning = false,
        .limits = Limits::None,
        .pointsFactor = 0.1,
    },
    {
        .mid = kChooseEnglish,
        .name = "４択モード",
        .skinName = "je4",
        .chooserLabel = "４択モード(&F)",
        .chooserButtonId = 1174,
        .chooserDescription = "『問題』が表示され、対応する『解答』を４択で選択するモードです",
        .instruction = "日本語に対応する英語を選ぼう！",
        .family = Family::FourChoice,
        .shownSide = Side::Question,
        .heardOnly = false,
        .answersShownWithQuestion = false,
        .speechWhenShown = SpeechWhenShown::Nothing,
        .speaksAnswers = true,
        .keyAfterRight = KeyAfterRight::WhenAsked,
        .hintSide = Side::Question,
        .acceptsPartialAnswers = false,
        .showsMistakeMeaning = false,
        .limits = Limits::ChoicesJe4,
        .pointsFactor = 0.5,
    },
    {
        .mid = kChooseJapanese,
        .name = "４択モードR",
        .skinName = "ej4",
        .chooserLabel = "４択モードR(&4)",
        .chooserButtonId = 1173,
        .chooserDescription = "『解答』が表示され、対応する『問題』を４択で選択するモードです",
        .instruction = "英語に対応する日本語を選ぼう！",
        .family = Family::FourChoice,
        .shownSide = Side::Answer,
        .heardOnly = false,
        .answersShownWithQuestion = false,
        .speechWhenShown = SpeechWhenShown::AllAnswers,
        .speaksAnswers = false,
        .keyAfterRight = KeyAfterRight::WhenAsked,
        .hintSide = Side::Question,
        .acceptsPartialAnswers = false,
        .showsMistakeMeaning = false,
        .limits = Limits::ChoicesEj4,
        .pointsFactor = 0.5,
    },
    {
        .mid = kTypeEnglish,
        .name = "タイピングモード",
        .skinName = "je",
        .chooserLabel = "タイピングモード(&E)",
        .chooserButtonId = 1012,
        .chooserDescription = "『問題』が表示され、キーボードから『解答』を入力するモードです",
        .instruction = "日本語を英語に訳そう！",
        .family = Family::Typed,
        .shownSide = Side::Question,
        .heardOnly = false,
        .answersShownWithQuestion = false,
        .speechWhenShown = SpeechWhenShown::Nothing,
        .speaksAnswers = true,
        .keyAfterRight = KeyAfterRight::WhenAsked,
        .hintSide = Side::Answer,
        .acceptsPartialAnswers = false,
        .showsMistakeMeaning = true,
        .limits = Limits::StartTypingJe,
        .pointsFactor = 1.0,
    },
    {
        .mid = kTypeJapanese,
        .name = "タイピングモードR",
        .skinName = "ej",
        .chooserLabel = "タイピングモードR(&J)",
        .chooserButtonId = 1013,
        .chooserDescription = "『解答』が表示され、キーボードから『問題』を入力するモードです",
        .instruction = "英語を日本語に訳そう！",
        .family = Family::Typed,
        .shownSide = Side::Answer,
        .heardOnly = false,
        .answersShownWithQuestion = false,
        .speechWhenShown = SpeechWhenShown::AllAnswers,
        .speaksAnswers = false,
        .keyAfterRight = KeyAfterRight::WhenAsked,
        .hintSide = Side::Question,
        .acceptsPartialAnswers = true,
        .showsMistakeMeaning = true,
        .limits = Limits::AnswerEj,
        .pointsFactor = 1.0,
    },
    {
        .mid = kSpeedReply,
        .name = "SpeedReply",
        .skinName = "speedreply",
        .chooserLabel = "SpeedReply(&S)",
        .chooserButtonId = 1172,
        .chooserDescription = "『問題』と『解答』が表示され、キーボードから『解答』を入力するモードです",
        .instruction = "日本語を英語に訳そう！",
        .family = Family::Typed,
        .shownSide = Side::Question,
        .heardOnly = false,
        .answersShownWithQuestion = true,
        .speechWhenShown = SpeechWhenShown::ShownAnswers,
        .speaksAnswers = true,
        .keyAfterRight = KeyAfterRight::WhenAsked,
        .hintSide = Side::Answer,
        .acceptsPartialAnswers = false,
        // The answers already stand beside the question.
        .showsMistakeMeaning = false,
        .limits = Limits::StartTypingJe,
        .pointsFactor = 0.5,
    },
    {
        .mid = kDictation,
        .name = "ディクテーション",
        .skinName = "dictation",
        .chooserLabel = "ディクテーションモード(&D)",
        .chooserButtonId = 1176,
        .chooserDescription = "音声を聞いて、キーボードからそのスペルを入力するモードです",
        .instruction = "聞き取った英文を入力しましょう！",
        .family = Family::Typed,
        .shownSide = Side::Question,
        .heardOnly = true,
        .answersShownWithQuestion = false,
        .speechWhenShown = SpeechWhenShown::AllAnswers,
        .speaksAnswers = true,
        .keyAfterRight = KeyAfterRight::Always,
        .hintSide = Side::Answer,
        .acceptsPartialAnswers = false,
        .showsMistakeMeaning = true,
        .limits = Limits::None,
        .pointsFactor = 0.5,
    },
}};

// The row Of answers with for an unknown id: mid -1 and family None, with name the only text set
// and the other texts null pointers, so a caller that shows skinName, chooserLabel,
// chooserDescription or instruction for it gets null; chooserButtonId is 0 and pointsFactor 1.0.
constexpr Traits kNoMode = {
    .mid = -1,
    .name = "モード不明",
    .skinName = nullptr,
    .chooserLabel = nullptr,
    .chooserButtonId = 0,
    .chooserDescription = nullptr,
    .instruction = nullptr,
    .family = Family::None,
    .shownSide = Side::Question,
    .heardOnly = false,
    .answersShownWithQuestion = false,
    .speechWhenShown = SpeechWhenShown::Nothing,
    .speaksAnswers = false,
    .keyAfterRight = KeyAfterRight::Never,
    .hintSide = Side::Question,
    .acceptsPartialAnswers = false,
    .showsMistakeMeaning = false,
    .limits = Limits::None,
    .pointsFactor = 1.0,
};

} // namespace

// The table by reference, in row order: index 0 is the card mode, index 2 the Japanese four-choice
// mode and index 6 dictation, the same positions ListIndex returns.
const std::array<Traits, kModeCount> &InListOrder()
{
    return kModes;
}

int ListIndex(int mid)
{
    // Rows are compared in list order and the first match wins, so a later row sharing an earlier
    // row's mid is never found here.
    const auto found = std::find_if(kModes.begin(), kModes.end(), [mid](const Traits &mode) { return mode.mid == mid; });
    // The iterator distance is the row's position: kChooseJapanese, in the third row, gives 2; an
    // id in no row gives -1.
    return found == kModes.end() ? -1 : int(found - kModes.begin());
}

// Never fails: the answer is either a table row or kNoMode, both static, so the reference may be
// kept.
const Traits &Of(int mid)
{
    // Goes through ListIndex, so both lookups share one search and agree on which row an id means.
    const int index = ListIndex(mid);
    // ListIndex gives either a found position or -1, so the size_t cast runs only on a found
    // position.
    return index < 0 ? kNoMode : kModes[size_t(index)];
}

} // namespace StudyMode
