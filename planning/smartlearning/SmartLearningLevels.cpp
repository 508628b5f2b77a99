/*
 * Names and groups the memory levels for the smart-learning page, and counts a list's questions
 * per group. GetLevelLabel and GetLevelGroup both turn away any value outside 0..kMaxMemoryLevel.
 * CountLevelGroups feeds each level read by zdb3::ReadSetLevels through GetLevelGroup, then fills
 * F from the gap between the list's size and the levels read.
 */
#include "planning/smartlearning/SmartLearningLevels.h"

#include "db/SqlFormat.h"
#include "db/zdb3/ForgettingCurve.h"
#include "db/zdb3/MemoryRateQueries.h"
#include "db/zdb3/SectionQueries.h"
#include "platform/Trace.h"

namespace {

const QString kGroupLetters = QStringLiteral("SABCDEF");

} // namespace

QString GetLevelLabel(int level)
{
    static const char *const kLabels[] = {"F", "E", "D", "C", "B", "A", "AA", "AAA", "S", "SS", "SSS"};
    if (level < 0 || level > zdb3::kMaxMemoryLevel)
        return QStringLiteral("?");
    return QString::fromLatin1(kLabels[level]);
}

QChar GetLevelGroup(int level)
{
    if (level < 0 || level > zdb3::kMaxMemoryLevel)
        return QChar();
    if (level >= 8)
        return u'S';
    if (level >= 5)
        return u'A';
    // 4 is B, 3 C, 2 D, 1 E, 0 F.
    return kGroupLetters.at(2 + (4 - level));
}

LevelGroupCounts CountLevelGroups(const sqliteplus::StatementPtr &handle, int uid, int sid)
{
    LevelGroupCounts counts;
    // Every letter is preset to zero so callers find all seven keys even when nothing is counted.
    for (QChar letter : kGroupLetters)
        counts[letter] = 0;

    // Out-of-range values are counted here too, so they shrink the F fill: 10 questions with 7
    // levels read, one of them out of range, give F 3 more and leave the bad one counted nowhere.
    int valuesRead = 0;
    zdb3::ReadSetLevels(handle, uid, sid, [&](int level) {
        ++valuesRead;
        const QChar group = GetLevelGroup(level);
        if (group.isNull())
            Trace(SqlFormatArgs(u"level %d is out of range...\n", level));
        else
            ++counts[group];
    });

    // Every question of the list that has no rate (never studied) is at level F.
    const int listSize = zdb3::CountSectionQuestions(handle, sid);
    // When more levels were read than the list holds, nothing is taken away from F.
    if (listSize > valuesRead)
        counts[u'F'] += listSize - valuesRead;
    return counts;
}
