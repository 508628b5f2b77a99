#include "app/choosers/StudyModeNames.h"

#include <algorithm>

QString StudyModeName(int mid)
{
    switch (mid) {
    case 0:
        return QStringLiteral("タイピングモード");
    case 1:
        return QStringLiteral("４択モードR");
    case 2:
        return QStringLiteral("タイピングモードR");
    case 3:
        return QStringLiteral("４択モード");
    case 4:
        return QStringLiteral("SpeedReply");
    case 5:
        return QStringLiteral("カードモード");
    case 6:
        return QStringLiteral("ディクテーション");
    default:
        return QStringLiteral("モード不明");
    }
}

int StudyModeListIndex(int mid)
{
    const auto found = std::find(kStudyModeListOrder.begin(), kStudyModeListOrder.end(), mid);
    return found == kStudyModeListOrder.end() ? -1 : int(found - kStudyModeListOrder.begin());
}
