#include "planning/smartlearning/SmartLearningLevels.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ForgettingCurve.h"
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
    for (QChar letter : kGroupLetters)
        counts[letter] = 0;

    int valuesRead = 0;
    try {
        sqliteplus::CursorPtr cursor = handle->Query(
            SqlFormatArgs(u"SELECT level FROM memory_rate WHERE qid IN (SELECT qid FROM section WHERE sid=%d) AND uid=%d",
                          sid, uid));
        while (cursor->Next()) {
            const int level = cursor->GetInt(0);
            ++valuesRead;
            const QChar group = GetLevelGroup(level);
            if (group.isNull())
                Trace(SqlFormatArgs(u"level %d is out of range...\n", level));
            else
                ++counts[group];
        }
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
    }

    // Every question of the list that has no rate (never studied) is at level F.
    const int listSize = GetSqlIntNoThrow(handle, u"SELECT count(*) FROM section WHERE sid=%d", sid);
    if (listSize > valuesRead)
        counts[u'F'] += listSize - valuesRead;
    return counts;
}
