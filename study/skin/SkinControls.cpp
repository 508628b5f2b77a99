/*
 * Maps the names a skin gives the study dialog's controls to their numeric ids, and gives nullopt
 * for a name it does not know. Names are compared exactly, case included. EditNamed also returns
 * the text colour and font slot each rich-text control starts with. ButtonNamed searches a fixed
 * table first and then accepts the two-digit Func names.
 */
#include "study/skin/SkinControls.h"

#include <utility>

std::optional<SkinControls::Edit> SkinControls::EditNamed(const QString &name)
{
    if (name == u"AnswerIndicator")
        return Edit{kAnswerShown, SkinColor{0x00, 0x00, 0xff}, 5};
    if (name == u"MistakeIndicator")
        return Edit{kMistakeQuestions, SkinColor{0xff, 0x20, 0x20}, 5};
    if (name == u"Question")
        return Edit{kPrompt, SkinColor{0x00, 0x00, 0x88}, 5};
    if (name == u"Reply")
        return Edit{kAnswerBox, SkinColor{0x00, 0x00, 0x00}, 5};
    if (name == u"Pronounce")
        return Edit{kPronunciation, std::nullopt, 5};
    // Only the hint control takes -1, the slot 6-then-5 choice described on Edit::fontSlot.
    if (name == u"Hint")
        return Edit{kDescription, std::nullopt, kHintFontSlots};
    // These four names are also button names in ButtonNamed but map to other ids: 1171..1174 here,
    // 1012..1015 there.
    static const std::pair<const char16_t *, int> kChoices[] = {
        {u"Select4-1", 1171}, {u"Select4-2", 1172}, {u"Select4-3", 1173}, {u"Select4-4", 1174}};
    for (const auto &[choice, id] : kChoices) {
        if (name == QStringView(choice))
            return Edit{id, std::nullopt, 5};
    }
    return std::nullopt;
}

std::optional<int> SkinControls::ButtonNamed(const QString &name)
{
    static const std::pair<const char16_t *, int> kButtons[] = {
        {u"ok", 1028},         {u"cancel", 2},        {u"Hint", 4},          {u"EditPopup", 1209},
        {u"LastQuestionModify", 3}, {u"Select4-1", 1012}, {u"Select4-2", 1013}, {u"Select4-3", 1014},
        {u"Select4-4", 1015},  {u"Select4-GiveUp", 1016}, {u"Q-Card", 1229}, {u"A-Card", 1230},
        {u"Card-OK", 1231},    {u"Card-NG", 1232},
    };
    for (const auto &[button, id] : kButtons) {
        if (name == QStringView(button))
            return id;
    }
    // "Func01".."Func12".
    if (name.size() == 6 && name.startsWith(u"Func") && name[4] >= u'0' && name[4] <= u'9' && name[5] >= u'0' && name[5] <= u'9') {
        const int number = name.mid(4).toInt();
        // Func00 and Func13..Func99 pass the digit test but fail here; Func05 gives 1217 + 5 - 1 =
        // 1221.
        if (number >= 1 && number <= 12)
            return kFirstFunctionButton + number - 1;
    }
    return std::nullopt;
}

std::optional<int> SkinControls::BarNamed(const QString &name)
{
    if (name == u"TransNumber")
        return kProgressBar;
    if (name == u"ReplyLimit")
        return kLimitBar;
    return std::nullopt;
}
