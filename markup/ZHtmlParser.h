#pragma once

#include "markup/ZHtmlElement.h"

#include <QString>
#include <memory>

// Parses the small markup of question, answer, hint and description texts: the tags font
// (with a color attribute), s, b, i and u. Parsing never fails: it stops at the first point
// where the text is not well-formed and keeps what it built up to there.
class ZHtmlParser
{
public:
    // Elements nested deeper than this end the parse as a malformed tag would, so that no
    // text can exhaust the stack of the recursive grammar.
    static constexpr int kMaxNesting = 200;

    // The tree of the text: a font node without colour holding the text's nodes.
    static std::unique_ptr<ZHtmlElement> Parse(const QString &text);

private:
    struct html_parser;
};
