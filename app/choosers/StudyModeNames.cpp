/*
 * Thin wrappers over StudyMode: the mode numbers in list order, built once at start-up from
 * InListOrder, plus a mode's name and list index.
 */
#include "app/choosers/StudyModeNames.h"

const std::array<int, StudyMode::kModeCount> kStudyModeListOrder = [] {
    std::array<int, StudyMode::kModeCount> order{};
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = StudyMode::InListOrder()[i].mid;
    return order;
}();

QString StudyModeName(int mid)
{
    return QString::fromUtf8(StudyMode::Of(mid).name);
}

int StudyModeListIndex(int mid)
{
    return StudyMode::ListIndex(mid);
}
