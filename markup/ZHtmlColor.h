#pragma once

#include <QString>

// A text colour of the question-text markup, as red, green and blue 0..255.
struct ZHtmlColor
{
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const ZHtmlColor &) const = default;
};

// The colour a "color" attribute names: "#rrggbb" read as a hexadecimal number, or one of
// the sixteen basic colour names in lower case. Everything else, the empty text and "Red"
// included, is black.
ZHtmlColor ParseMarkupColor(const QString &text);
