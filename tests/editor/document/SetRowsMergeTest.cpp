/*
 * Tables how SetRowsMerge::Merge joins the rows a set had when read, 1 to 4, with what the
 * database and the trash box hold now and with the document's own rows. In the cases shown, the
 * maker's order is kept, rows others moved to the trash box are dropped and counted, rows merely
 * taken out stay, and rows added by others go once each before the maker's new rows.
 */
#include "editor/document/SetRowsMerge.h"

#include <gtest/gtest.h>

#include <set>

using Rows = std::vector<int>;

// Read {1,2,3,4}: what another program did since, against the maker's rows.
TEST(SetRowsMergeTest, OthersChangesMergeIntoTheMakersRows)
{
    // One merge: the rows stored and trashed now, the document's rows and edited ids, and the
    // expected result with its three counts.
    struct Case
    {
        const char *what;
        Rows stored;
        Rows trashed;
        Rows rows; // the document's: negative ids are the maker's new rows
        std::set<int> edited;
        Rows merged;
        // Rows dropped because they are in the trash box; editedInTrash counts those among them
        // the maker had edited.
        int leftInTrash;
        int editedInTrash;
        int added;
    };
    const Case cases[] = {
        {"nothing changed since the read: the maker's rows stand, whatever the trash box holds", {1, 2, 3, 4}, {2}, {4, 3, -1, 1}, {}, {4, 3, -1, 1}, 0, 0, 0},
        {"two moved to the trash box, the maker's order kept", {1, 4}, {2, 3}, {4, 3, 2, 1, -1}, {}, {4, 1, -1}, 2, 0, 0},
        {"a row twice in the set goes whole, counted once", {1, 4}, {2}, {2, 1, 2, 4, -1}, {}, {1, 4, -1}, 1, 0, 0},
        {"an edited question stays in the trash box, its edit counted", {1, 2, 4}, {3}, {1, 2, 3, 4, -1}, {3}, {1, 2, 4, -1}, 1, 1, 0},
        {"taken out but not to the trash box: the maker's to keep", {1, 2, 4}, {}, {1, 2, 3, 4, -1}, {}, {1, 2, 3, 4, -1}, 0, 0, 0},
        {"the maker had deleted it too: nothing to tell", {1, 2, 4}, {3}, {1, 2, 4, -1}, {}, {1, 2, 4, -1}, 0, 0, 0},
        {"added by another program: before the new rows at the end, once", {1, 2, 3, 4, 9, 8, 9}, {}, {1, 2, 3, 4, -2, -1},
         {}, {1, 2, 3, 4, 9, 8, -2, -1}, 0, 0, 2},
        {"added and moved at once", {1, 3, 4, 7}, {2}, {4, 3, 2, 1}, {}, {4, 3, 1, 7}, 1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first argument is the rows as read; the lambda answers which ids the maker edited.
        const SetRowsMerge::Merged merged = SetRowsMerge::Merge({1, 2, 3, 4}, c.stored, c.trashed, c.rows,
                                                                [&c](int id) { return c.edited.count(id) > 0; });
        EXPECT_EQ(merged.rows, c.merged);
        EXPECT_EQ(merged.leftInTrash, c.leftInTrash);
        EXPECT_EQ(merged.editedInTrash, c.editedInTrash);
        EXPECT_EQ(merged.addedByOthers, c.added);
    }
}
