#pragma once

#include <QString>

class QWidget;

// Text of the multi-line text controls (QTextEdit or QPlainTextEdit), which stand for the
// rich edit controls of the design. Stored texts separate lines with "\r\n", the widgets
// with "\n": the helpers convert in both directions, so the rest of the code only ever
// sees "\r\n".

void SetRichEditTextW(QWidget *control, const QString &text);
// As SetRichEditTextW; false when the control is not a text control.
bool SetRichEditText(QWidget *control, const QString &text);

// The text with "\r\n" line ends, cut to what a buffer of byteSize bytes of UTF-16 holds
// with its terminating NUL: byteSize / 2 - 1 characters.
QString GetRichEditTextW(const QWidget *control, int byteSize);
// A text as a multi-line control gives it back, with its lines ended by "\r\n" as stored.
QString ToStoredLines(QString text);

// Dialog data exchange of a text control found by its id in the dialog: to the control, or
// from it into value through a buffer of 1024 characters (so at most 1023 come back).
enum class DataExchange { ToControl, FromControl };
constexpr int kRichEditExchangeChars = 1024;
void DDX_RichEditText(QWidget *dialog, DataExchange direction, int controlId, QString &value);
