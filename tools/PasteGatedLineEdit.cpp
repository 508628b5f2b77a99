/*
 * Sends the key paste, the context menu's paste, the middle-button paste and drops through Admits
 * before QLineEdit takes the text; on a read-only field every event goes straight to QLineEdit.
 */
#include "tools/PasteGatedLineEdit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

PasteGatedLineEdit::PasteGatedLineEdit(QWidget *parent) : QLineEdit(parent) {}

void PasteGatedLineEdit::PasteThroughGate()
{
    // Reads the clipboard before paste() so that the gate judges the same text paste() would
    // insert.
    if (!isReadOnly() && Admits(QGuiApplication::clipboard()->text()))
        paste();
}

void PasteGatedLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        PasteThroughGate();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PasteGatedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the desktop's selection where the desktop has one.
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only a refused selection paste is swallowed; any other release, or an admitted one, goes on
    // to QLineEdit.
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()
        && !Admits(clipboard->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void PasteGatedLineEdit::dropEvent(QDropEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasText() && !isReadOnly() && !Admits(event->mimeData()->text())) {
        // Ignoring the drop leaves the text with its source.
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}
