#include "markup/StyledRun.h"

#include "markup/ZHtmlFont.h"
#include "markup/ZHtmlParser.h"
#include "markup/ZHtmlText.h"
#include "platform/Trace.h"

#include <vector>

namespace {

using Children = std::vector<std::unique_ptr<ZHtmlElement>>;

// A text control keeps a line break as one character, where the database keeps "\r\n".
QString WithLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// The format inside a tag, from the format around it. The run's text is not touched.
void ApplyTag(const ZHtmlElement &tag, StyledRun &format)
{
    switch (tag.GetKind()) {
    case ZHtmlElement::Font:
        if (const auto &color = static_cast<const ZHtmlFont &>(tag).GetColor()) {
            format.color = color;
            // The colour as a Windows colour value (0x00bbggrr), as the traces always showed it.
            TracePrintf(" font-tag, %X\n", unsigned(color->blue << 16 | color->green << 8 | color->red));
        }
        break;
    case ZHtmlElement::Strike:
        format.strikeOut = true;
        break;
    case ZHtmlElement::Bold:
        format.bold = true;
        break;
    case ZHtmlElement::Italic:
        format.italic = true;
        break;
    case ZHtmlElement::Underline:
        format.underline = true;
        break;
    case ZHtmlElement::Text:
        break;
    }
}

} // namespace

QList<StyledRun> FlattenMarkup(const ZHtmlElement &root)
{
    // An explicit stack rather than recursion, so that the depth of the tree costs no stack.
    struct Level
    {
        StyledRun format;
        const Children *children;
        size_t next;
    };
    std::vector<Level> levels{{StyledRun{}, &root.Children(), 0}};
    QList<StyledRun> runs;
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next == level.children->size()) {
            levels.pop_back();
            continue;
        }
        const ZHtmlElement &node = *(*level.children)[level.next++];
        StyledRun format = level.format;
        if (node.GetKind() == ZHtmlElement::Text) {
            format.text = WithLineFeeds(static_cast<const ZHtmlText &>(node).GetText());
            runs.append(format);
        } else {
            ApplyTag(node, format);
            levels.push_back({format, &node.Children(), 0});
        }
    }
    return runs;
}

QList<StyledRun> MarkupToStyledRuns(const QString &text)
{
    return FlattenMarkup(*ZHtmlParser::Parse(text));
}
