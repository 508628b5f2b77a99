#pragma once

#include <QString>

class CZelEditorDoc;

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

    ResultActivation(CZelEditorDoc &doc, int row, int found);

    Step Check() const;
    // The question asked before the row changes; empty when the set's path cannot be built.
    QString Confirmation() const;
    void Apply();

private:
    int CurrentId() const;

    CZelEditorDoc &doc_;
    const int row_;
    const int found_;
};
