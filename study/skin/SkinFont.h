#pragma once

#include <QString>

// A font as a skin defines it, in the text "height, bold, italic, underline, strike-out,
// face name[, character set]" (for example "12,1,0,0,0,ＭＳ ゴシック,SHIFTJIS"). The height is
// the Windows cell height in pixels; the character set keeps its Windows number.
struct SkinFontSpec
{
    static constexpr int kShiftJisCharSet = 128;

    int height = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString faceName;
    int charSet = kShiftJisCharSet;

    bool operator==(const SkinFontSpec &other) const = default;
};

// Fills out from a font definition. The text is split at commas outside parentheses and
// single quotes; fewer than six items (a note goes to the standard output) or an unclosed
// pair make it invalid and give false.
bool ParseFontSpec(const QString &text, SkinFontSpec &out);
