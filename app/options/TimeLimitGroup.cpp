#include "app/options/TimeLimitGroup.h"

namespace {

// The controls of each kind of limit. The typing page and the four-choice page are pages
// of their own, so the same ids stand for different options on each.
std::vector<TimeLimitControl> ControlsOf(StudyMode::Limits limits)
{
    using StudyMode::Limits;
    const QString startText = QStringLiteral("回答開始までに制限時間を設ける");
    const QString showText = QStringLiteral("選択肢表示までに制限時間を設ける");
    const QString replyText = QStringLiteral("回答の制限時間を設ける");
    switch (limits) {
    case Limits::StartTypingJe: return {{1152, startText, 1065, 500, 30000, 1161}};
    case Limits::AnswerEj: return {{1155, replyText, 1067, 1000, 30000, 1166}};
    case Limits::ChoicesEj4: return {{1154, showText, 1066, 0, 5000, 1163}, {1155, replyText, 1067, 1000, 30000, 1166}};
    case Limits::ChoicesJe4: return {{1156, showText, 1068, 0, 5000, 1164}, {1157, replyText, 1069, 1000, 30000, 1167}};
    case Limits::None: break;
    }
    return {};
}

} // namespace

std::vector<TimeLimitGroup> TimeLimitGroup::OfFamily(StudyMode::Family family)
{
    std::vector<TimeLimitGroup> groups;
    for (int mid = 0; mid < StudyMode::kModeCount; ++mid) {
        const StudyMode::Traits &mode = StudyMode::Of(mid);
        if (mode.family == family && mode.ownsLimitOptions)
            groups.push_back({QString::fromUtf8(mode.name), ControlsOf(mode.limits)});
    }
    return groups;
}
