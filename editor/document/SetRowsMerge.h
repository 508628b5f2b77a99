#pragma once

#include <functional>
#include <vector>

// The rows a save writes when another program changed the set after the document last read
// it. While the editor holds a set open, the study program moves questions of it to the
// trash box, the trash box puts questions back, a run adds its questions to a smart-learning
// list. The document's rows are what the maker sees and changed; the stored rows are what
// the others made of the rows the document read. Writing the document's rows as they stand
// would undo the others' changes: a question moved to the trash box would stand in the set
// and in the trash box at once, a question put back would stand nowhere.
class SetRowsMerge
{
public:
    struct Merged
    {
        // The rows to write: the document's, less the questions another program moved to
        // the trash box, with the questions another program added.
        std::vector<int> rows;
        // Questions of the document's rows that another program moved to the trash box since
        // the read: they stay there, out of the set. The learner's mark came after the
        // maker's read; the maker's edits of them are kept all the same, with the question
        // in the trash box, from where it may be put back.
        int leftInTrash = 0;
        // Of those, the ones the maker edited.
        int editedInTrash = 0;
        // Questions another program put into the set since the read, kept in it.
        int addedByOthers = 0;
    };

    // read: the stored rows when the document last read or wrote them; stored: the rows
    // stored now; trashed: the questions of the set's trash box; rows: the document's rows;
    // edited: whether the maker edited the question of a row id. The questions another
    // program added go before the new rows that end the document's rows (the maker's empty
    // row for typing among them), so those stay at the end.
    static Merged Merge(const std::vector<int> &read, const std::vector<int> &stored, const std::vector<int> &trashed,
                        const std::vector<int> &rows, const std::function<bool(int id)> &edited);
};
