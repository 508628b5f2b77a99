#pragma once

#include "editor/quickfinder/PdicEntryLookup.h"

#include <QString>
#include <optional>

class CZelEditorDoc;

namespace zdb3 {
class Question;
}

// A found question put into the selected row of an open set by a double click on the
// quick finder's result: the row's question is replaced, or an empty new row filled.
class ResultActivation
{
public:
    enum class Step
    {
        Nothing,      // no row, no question, or the row already is the found question
        AlreadyInSet, // "既にこの問題は問題集に存在します"
        Ask,          // the confirmation of Confirmation(), then Apply
    };

    // A question of the database, found under its id.
    ResultActivation(CZelEditorDoc &doc, int row, int found);
    // A PDIC entry, shown under its negative id (-1 for the first). It is no question of
    // the set yet, so it is never found in it.
    ResultActivation(CZelEditorDoc &doc, int row, int entryId, const PdicEntry &entry);

    Step Check() const;
    // The question asked before the row changes; empty when the set's path cannot be built.
    QString Confirmation() const;
    // A PDIC entry becomes a new question of its own each time it is put into a row: two
    // rows filled from one entry are two questions, edited and saved apart.
    void Apply();

private:
    int CurrentId() const;
    zdb3::Question FoundQuestion(int id) const;

    CZelEditorDoc &doc_;
    const int row_;
    const int found_;
    const std::optional<PdicEntry> entry_;
};
