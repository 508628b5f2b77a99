/*
 * Turns a line edit or a plain text edit into a read-only view of a long value's head, and answers
 * two questions about such a field: whether the learner has selected all it shows, and where a
 * paste would fall. Each method tells the two widget kinds apart by qobject_cast, and for any
 * other widget it shows only the tool tip, or gives false or a default FieldPaste.
 */
#include "tools/HeadOnlyField.h"

#include "tools/LongValueHead.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

void HeadOnlyField::ShowHead(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->setText(LongValueHead::Shown(text, false));
        line->setReadOnly(true);
        line->setCursorPosition(0); // the note first
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(field)) {
        edit->setPlainText(LongValueHead::Shown(text, true));
        edit->setReadOnly(true);
    }
    field->setToolTip(LongValueHead::Note());
}

bool HeadOnlyField::AllSelected(const QWidget *field)
{
    if (auto *line = qobject_cast<const QLineEdit *>(field))
        return line->selectedText().size() == line->text().size();
    // characterCount counts the document's closing paragraph separator, so the last caret position
    // is one less: "ab" counts 3, and all is selected from 0 to 2.
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(field))
        return edit->textCursor().selectionStart() == 0
               && edit->textCursor().selectionEnd() == edit->document()->characterCount() - 1;
    return false;
}

FieldPaste HeadOnlyField::JudgePaste(const QWidget *field, const QString &pasted)
{
    if (auto *line = qobject_cast<const QLineEdit *>(field)) {
        const bool selection = line->hasSelectedText();
        // With no selection, start and end are both the caret, so the paste is judged as an
        // insertion there.
        const qsizetype start = selection ? line->selectionStart() : line->cursorPosition();
        const qsizetype end = start + (selection ? line->selectionLength() : 0);
        return FieldPaste::Judge(line->text(), start, end, pasted, false);
    }
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(field)) {
        const QTextCursor cursor = edit->textCursor();
        return FieldPaste::Judge(edit->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), pasted, true);
    }
    return {};
}
