#pragma once

#include "markup/ZHtmlColor.h"

#include <QList>
#include <QString>
#include <optional>

class ZHtmlElement;

// A piece of a question text with one character format, as a rich-text control shows it.
// A run without colour keeps the control's own text colour.
struct StyledRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::optional<ZHtmlColor> color;

    bool operator==(const StyledRun &) const = default;
};

// The text nodes of a parsed tree in order, each with the format of the tags around it:
// s, b, i and u add their effect, a font with a colour sets the colour, a font without one
// changes nothing. Line breaks come out as "\n", one per "\r\n" or lone "\r" of the stored
// text, so inserting the runs one after another with QTextCursor::insertText gives one
// paragraph break per line break and each run starts at the sum of the lengths before it.
QList<StyledRun> FlattenMarkup(const ZHtmlElement &root);

// Parses a question text and flattens it: what a rich-text control of the study dialog shows.
QList<StyledRun> MarkupToStyledRuns(const QString &text);
