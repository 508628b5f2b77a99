/*
 * Moves text between stored strings, whose lines end in "\r\n", and QTextEdit or QPlainTextEdit
 * widgets, whose lines end in "\n". Setting strips the "\r". Reading turns paragraph separators
 * and "\n" into "\r\n" and cuts the result to a buffer's capacity. DDX_RichEditText finds the
 * control by id and picks the direction.
 */
#include "platform/RichEditText.h"

#include "platform/ControlIds.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString ToWidgetLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QString ToStoredLines(QString text)
{
    // A paragraph break of a rich text document reads back as U+2029.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

bool SetRichEditText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QTextEdit *>(control)) {
        edit->setPlainText(ToWidgetLines(text));
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->setPlainText(ToWidgetLines(text));
        return true;
    }
    return false;
}

void SetRichEditTextW(QWidget *control, const QString &text)
{
    SetRichEditText(control, text);
}

QString GetRichEditTextW(const QWidget *control, int byteSize)
{
    QString text;
    // A control of neither kind reads back as an empty text.
    if (auto *edit = qobject_cast<const QTextEdit *>(control))
        text = edit->toPlainText();
    else if (auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        text = plain->toPlainText();
    text = ToStoredLines(text);
    // Truncation comes after the "\r\n" conversion, so each line end counts as two characters.
    // Example: byteSize 2048 gives 1023 characters, while a byteSize of 0 or 1 gives 0, so the
    // text comes back empty.
    const int capacity = qMax(0, byteSize / 2 - 1);
    if (text.size() > capacity)
        text.truncate(capacity);
    return text;
}

void DDX_RichEditText(QWidget *dialog, DataExchange direction, int controlId, QString &value)
{
    QWidget *control = ControlIds::Find(dialog, controlId);
    if (direction == DataExchange::ToControl)
        SetRichEditText(control, value);
    else
        value = GetRichEditTextW(control, kRichEditExchangeChars * 2);
}
