#pragma once

#include <QString>
#include <QStringView>

// A text widget lays out a whole line at once, and a line of a hundred thousand characters
// takes it seconds, more with every keystroke; a text of millions of characters is slow to
// hand over even in short lines. A field shows a value whole only while it is no longer than
// these; a longer one (a value pasted or imported near zdb3::kMaxValueBytes) is shown as a
// head, read-only, behind a note, and the value stays whole where the window keeps it.
class LongValueHead
{
public:
    static constexpr qsizetype kLongestWholeLine = 32767; // as much as a line edit holds
    static constexpr qsizetype kMostWholeChars = 1000000;
    static constexpr qsizetype kHeadChars = 10000;

    // Lines are split at "\n" (a "\r" before it counts as a character of its line).
    static bool ShowsWhole(QStringView text);
    // What a field shows of a text it cannot show whole: the note, then the text's head (on
    // the next line in a multi-line field).
    static QString Shown(const QString &text, bool multiLine);
    static QString Note();
};
