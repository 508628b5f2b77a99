#pragma once

#include <memory>
#include <vector>

// A node of a parsed question text: a run of text or one of the style tags around its
// children. The kinds keep their numbers because debug dumps and callers switch on them.
class ZHtmlElement
{
public:
    enum Kind {
        Text = 0,
        Font = 1,
        Strike = 2,
        Bold = 3,
        Italic = 4,
        Underline = 5,
    };

    virtual ~ZHtmlElement();
    ZHtmlElement(const ZHtmlElement &) = delete;
    ZHtmlElement &operator=(const ZHtmlElement &) = delete;

    Kind GetKind() const { return m_kind; }
    const std::vector<std::unique_ptr<ZHtmlElement>> &Children() const { return m_children; }
    // Returns the child, now owned by this node.
    ZHtmlElement *AppendChild(std::unique_ptr<ZHtmlElement> child);

    // Writes this node's own line (not its children's) to the standard output.
    virtual void Dump() const = 0;

protected:
    explicit ZHtmlElement(Kind kind) : m_kind(kind) {}

private:
    Kind m_kind;
    std::vector<std::unique_ptr<ZHtmlElement>> m_children;
};
