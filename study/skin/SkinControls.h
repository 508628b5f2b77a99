#pragma once

#include "study/skin/SkinColor.h"

#include <QString>
#include <optional>

// The study dialog's controls by the names skins give them, with the numeric ids the
// dialog was designed with.
class SkinControls
{
public:
    // The rich-text controls MoveEdit places: default text colour and font slot.
    struct Edit
    {
        int id = 0;
        std::optional<SkinColor> textColor;
        // -1: slot 6 when it holds a font, else slot 5 when that does, else none.
        int fontSlot = 5;
    };
    static constexpr int kHintFontSlots = -1;
    static constexpr int kDefaultFontSlot = 5;
    static constexpr int kHintFontSlot = 6;

    static constexpr int kAnswerShown = 1100;
    static constexpr int kDescription = 1101;
    static constexpr int kMistakeQuestions = 1102;
    static constexpr int kPronunciation = 1103;
    static constexpr int kPrompt = 1208;
    static constexpr int kAnswerBox = 1026;
    static constexpr int kProgressBar = 1070;
    static constexpr int kLimitBar = 1071;
    // The buttons "F01".."F12".
    static constexpr int kFirstFunctionButton = 1217;
    static constexpr int kLastFunctionButton = 1228;

    static std::optional<Edit> EditNamed(const QString &name);
    // The button id of a name of MoveButton.
    static std::optional<int> ButtonNamed(const QString &name);
    // "TransNumber" the run's progress bar, "ReplyLimit" the limit bar.
    static std::optional<int> BarNamed(const QString &name);

    static bool IsFunctionButton(int id) { return id >= kFirstFunctionButton && id <= kLastFunctionButton; }
};
