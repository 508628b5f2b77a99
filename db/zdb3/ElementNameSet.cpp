/*
 * Holds a folder's element names in memory so that a batch of new elements gets free names without
 * a query each. Load fills the set from one query for an existing folder and must come first. Take
 * picks a free name and reserves it. firstUntried_ remembers, for each base name, where the
 * numbered search stopped.
 */
#include "db/zdb3/ElementNameSet.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

namespace {

constexpr int kLastNumber = 1000;

QString Numbered(const QString &name, int number)
{
    return name + QStringLiteral(" (") + QString::number(number) + u')';
}

} // namespace

bool ElementNameSet::Load(const sqliteplus::StatementPtr &handle, int fid)
{
    // Both are cleared so that a reload for another folder starts with no names or search
    // positions left over.
    names_.clear();
    firstUntried_.clear();
    try {
        sqliteplus::CursorPtr rows = handle->Query(
            QStringLiteral("SELECT name FROM element_info WHERE eid IN (SELECT eid FROM folder WHERE fid = ?)"), {fid});
        while (rows->Next())
            names_.insert(rows->GetString(0));
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        names_.clear();
        return false;
    }
}

QString ElementNameSet::Take(const QString &name)
{
    QString chosen = name;
    if (names_.contains(name)) {
        // operator[] adds 0 for a name seen for the first time, and qMax lifts it to 1. Example:
        // with "A", "A (1)" and "A (2)" taken, the first Take("A") tries 1 and 2 and returns "A
        // (3)". The next one starts at 3 and returns "A (4)".
        int &number = firstUntried_[name];
        number = qMax(number, 1);
        while (number < kLastNumber && names_.contains(Numbered(name, number)))
            ++number;
        chosen = Numbered(name, number);
    }
    // The chosen name joins the set, so later Takes see it as taken.
    names_.insert(chosen);
    return chosen;
}

} // namespace zdb3
