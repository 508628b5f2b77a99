/*
 * Decides whether a text is short enough to show whole, and builds the note-and-head text shown
 * when it is not.
 */
#include "tools/LongValueHead.h"

bool LongValueHead::ShowsWhole(QStringView text)
{
    if (text.size() > kMostWholeChars)
        return false;
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', lineStart);
        // With no further "\n" the line runs to the end: "ab\ncd" checks lengths 2, then 2, and
        // gives true.
        if ((end < 0 ? text.size() : end) - lineStart > kLongestWholeLine)
            return false;
        if (end < 0)
            return true;
        lineStart = end + 1;
    }
}

QString LongValueHead::Note()
{
    return QStringLiteral("［長いため先頭の %1 文字だけを表示（値は全体が保たれます）。編集はできず、全体を選んで "
                          "Delete キーで消せます］")
        .arg(kHeadChars);
}

QString LongValueHead::Shown(const QString &text, bool multiLine)
{
    return Note() + (multiLine ? QStringLiteral("\n") : QStringLiteral(" ")) + text.left(kHeadChars);
}
