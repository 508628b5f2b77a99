#pragma once

#include "db/sqliteplus/Statement.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace zdb3 {

// The names of the elements of one folder, kept while elements are added to it (an import
// of many sets), so that each new element's free name is found without a query. The rule
// is MakeUniqueElementName's: the name itself when it is free, else "name (n)" with the
// first free n from 1 to 1000, the one with 1000 when all are taken. Names only ever join
// the set, so the numbers already found taken for a name are not tried again: a thousand
// sets of one name cost a thousand lookups, not half a million.
class ElementNameSet
{
public:
    // The names of folder fid's elements as stored; false (the set left empty) when they
    // cannot be read. A folder just made needs no reading: it starts empty.
    bool Load(const sqliteplus::StatementPtr &handle, int fid);

    bool Contains(const QString &name) const { return names_.contains(name); }
    // The free name for name by the rule above, counted as taken from now on.
    QString Take(const QString &name);
    void Add(const QString &name) { names_.insert(name); }

private:
    QSet<QString> names_;
    // For a name found taken: every number below this one is taken too.
    QHash<QString, int> firstUntried_;
};

} // namespace zdb3
