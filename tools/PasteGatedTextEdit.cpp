/*
 * Checks each paste and drop at insertFromMimeData; with no gate, or no text, the widget inserts
 * as usual.
 */
#include "tools/PasteGatedTextEdit.h"

#include <QMimeData>

PasteGatedTextEdit::PasteGatedTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void PasteGatedTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (gate_ && source && source->hasText() && !gate_(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
