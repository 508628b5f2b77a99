#pragma once

#include "markup/ZHtmlElement.h"

#include <QString>
#include <memory>
#include <vector>

class ZHtmlFont;

// Builds the tree of one question text from the parts the grammar reports, in the order
// they matched. The grammar never takes a report back when it backs up, so whatever was
// reported before a failure stays in the tree.
class ZHtmlParseContext
{
public:
    ZHtmlParseContext();
    ~ZHtmlParseContext();

    // A run of text, between elements ("bare-element") or inside one ("content").
    void OnText(const QString &text);
    // "tag-begin": the five known tags open a node; any other name opens nothing.
    void OnTagBegin(const QString &name);
    // "tag-end": closes the innermost open node whatever the name, but never the root.
    void OnTagEnd(const QString &name);
    // "key": the name of the attribute whose value comes next.
    void OnKey(const QString &key);
    // "val": a colour for the innermost open node when that is a font and the key "color".
    void OnValue(const QString &value);

    // The root (a font without colour) with everything built so far; the context starts
    // again with an empty root.
    std::unique_ptr<ZHtmlElement> TakeRoot();

private:
    ZHtmlElement *Top() const { return m_open.back(); }

    std::unique_ptr<ZHtmlFont> m_root;
    // The open nodes, the root at the bottom. Nodes are owned by the tree.
    std::vector<ZHtmlElement *> m_open;
    QString m_keyName;
};
