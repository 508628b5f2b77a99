#pragma once

#include "markup/StyledRun.h"

#include <QList>
#include <QString>

class QTextEdit;
class QWidget;

// Writes the pieces of a question text into a text control one after another, each in
// the control's own character format changed by the piece's tags. The control is emptied
// first; plain text comes out in the control's own format.
void ApplyMarkupToRichEdit(const QList<StyledRun> &runs, QTextEdit *control);

// Parses the text's markup and writes it into the text control of that id in the dialog;
// false when the dialog has no such text control.
bool SetMarkupText(QWidget *dialog, int controlId, const QString &text);
