/*
 * Parses a skin's font definition into a SkinFontSpec. SplitQuotedList splits the text. The first
 * five items are read as leading integers, and the sixth, trimmed of spaces and tabs, is the face.
 * An optional seventh is mapped from a Windows character-set name to its number. out is assigned
 * only after the whole spec is built, so a failed parse leaves it as it was.
 */
#include "study/skin/SkinFont.h"

#include "platform/LeadingNumber.h"
#include "platform/TextUtils.h"
#include "platform/Trace.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only spaces and tabs are trimmed, not other white space such as line breaks.
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.mid(first, last - first);
}

int CharSetOf(const QString &name)
{
    static const std::pair<const char16_t *, int> kCharSets[] = {
        {u"ANSI", 0},      {u"BALTIC", 186}, {u"CHINESEBIG5", 136}, {u"DEFAULT", 1},     {u"EASTEUROPE", 238},
        {u"GB2312", 134},  {u"GREEK", 161},  {u"HANGUL", 129},      {u"MAC", 77},        {u"OEM", 255},
        {u"RUSSIAN", 204}, {u"SHIFTJIS", 128}, {u"SYMBOL", 2},      {u"TURKISH", 162},   {u"VIETNAMESE_", 163},
    };
    const QString trimmed = TrimBlanks(name);
    for (const auto &[charSetName, number] : kCharSets) {
        if (trimmed == QStringView(charSetName))
            return number;
    }
    // Any name missing from the table falls back to Shift-JIS, including an empty name or one in
    // lower case.
    return SkinFontSpec::kShiftJisCharSet;
}

} // namespace

bool ParseFontSpec(const QString &text, SkinFontSpec &out)
{
    QStringList items;
    if (!SplitQuotedList(text, items, QStringLiteral("()''")))
        return false;
    if (items.size() < 6) {
        TracePrintf("too few arguments. : '%s'\n", text.toUtf8().constData());
        return false;
    }
    SkinFontSpec spec;
    spec.height = LeadingInt(items[0]);
    // Any nonzero number turns a flag on, so "700" counts as bold just as "1" does.
    spec.bold = LeadingInt(items[1]) != 0;
    spec.italic = LeadingInt(items[2]) != 0;
    spec.underline = LeadingInt(items[3]) != 0;
    spec.strikeOut = LeadingInt(items[4]) != 0;
    spec.faceName = TrimBlanks(items[5]);
    spec.charSet = items.size() > 6 ? CharSetOf(items[6]) : SkinFontSpec::kShiftJisCharSet;
    out = spec;
    return true;
}
