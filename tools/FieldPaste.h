#pragma once

#include <QString>

// What becomes of a text pasted or dropped into a text field, judged before the widget takes
// any of it: a widget lays a long line out whole, which for a megabyte holds the window for
// minutes, and a text past the value limit could never be stored.
struct FieldPaste
{
    enum class Outcome {
        Taken, // the widget takes it as it takes any text
        KeptWhole, // too long to lay out: the window keeps text whole and shows its head
        Refused, // the field would hold more than zdb3::kMaxValueBytes: it stays as it was
    };

    Outcome outcome = Outcome::Taken;
    // KeptWhole: what the field holds with the paste in, as the widget would hold it.
    QString text;

    // The field holds before; the paste replaces its characters from start up to end. A
    // one-line field lays out all it holds as one line, line breaks and all.
    static FieldPaste Judge(const QString &before, qsizetype start, qsizetype end, const QString &pasted,
                            bool multiLine);

    // The text a plain text widget holds after taking text: every kind of line break one
    // "\n" and a no-break space a space, as the widget gives its text back.
    static QString AsWidgetText(QString text);
};
