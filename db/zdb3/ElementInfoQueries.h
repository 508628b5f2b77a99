#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <functional>

// What the programs ask of element_info beyond one element's properties: whole rows, and
// the named elements with their folders.
namespace zdb3 {

using sqliteplus::StatementPtr;

// The descriptive columns of an element's row.
struct ElementInfoRow
{
    QString name;
    QString author;
    QString writer;
    QString description;
    qint64 ctime = 0; // 0 when the row holds none
    qint64 utime = 0;
};
// The element's row; false when it has none or (traced) the read fails.
bool ReadElementInfoRow(const StatementPtr &handle, int eid, ElementInfoRow &out);

// Stores the element's author and writer, as given.
bool SetAuthorAndWriter(const StatementPtr &handle, int eid, const QString &author, const QString &writer);

// The first question set (of either kind) named name directly in folder fid: its eid, or
// -1 when there is none. False (traced) when it cannot be read.
bool FindSectionByName(const StatementPtr &handle, int fid, const QString &name, int &sid);

// An element of the tree as its two rows give it.
struct NamedTreeRow
{
    int eid = 0;
    int type = 0;
    QString name;
    int fid = 0; // the folder it is in
};
// Every element that has both its rows, by name as SQLite orders names. False (traced)
// when the read fails.
bool ReadNamedTreeRows(const StatementPtr &handle, const std::function<void(NamedTreeRow &row)> &each);

} // namespace zdb3
