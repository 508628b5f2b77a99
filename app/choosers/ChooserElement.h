#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

// What the set chooser reads of an element before it hands it to its caller or deletes it:
// whether it is still there (the editor may have deleted it since the tree was read), its
// name and its path from the root. The root is always there, with no name and the empty path.
struct ChooserElement
{
    bool exists = false;
    QString name;
    QString path;

    // False when the database could not be read: then nothing is known of the element, and
    // above all not that it is gone. An element whose chain up to the root is broken counts
    // as not there, as nothing can reach it by its path.
    static bool Read(const sqliteplus::StatementPtr &handle, int eid, ChooserElement &out);
    // The root, which has no row: known without reading anything.
    static ChooserElement Root() { return {true, QString(), QString()}; }
};
