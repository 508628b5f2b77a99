#pragma once

#include "tools/FieldPaste.h"

#include <QString>

class QWidget;

// A text field (a line edit or a plain text edit) that shows a value too long to lay out
// by its head (LongValueHead): read-only, the note first, the note as its tool tip too.
// The window keeps the value whole; Delete or Backspace with all of the field selected
// lets the learner be rid of it.
class HeadOnlyField
{
public:
    // Shows the note and the head of text in the field, read-only.
    static void ShowHead(QWidget *field, const QString &text);
    // Whether all that the field shows is selected.
    static bool AllSelected(const QWidget *field);
    // What becomes of a paste into the field where its caret or selection is: a paste that
    // makes its value too long to lay out is kept whole and turns the field head-only.
    static FieldPaste JudgePaste(const QWidget *field, const QString &pasted);
};
