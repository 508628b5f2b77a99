/*
 * Routes each paste and drop through the optional gate before the base class inserts it.
 */
#include "editor/window/RegionTextEdit.h"

#include <QMimeData>

RegionTextEdit::RegionTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void RegionTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Without a gate, or for data without text, the base insert runs unchecked.
    if (gate_ && source && source->hasText() && !gate_(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
