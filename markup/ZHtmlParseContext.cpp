/*
 * Turns the grammar's reports into a tree. A stack of open nodes starts at a colourless root font;
 * text and known tags become children of the innermost node, tag ends pop it, and color values
 * colour it when it is a font. TakeRoot hands the tree over and resets the context.
 */
#include "markup/ZHtmlParseContext.h"

#include "markup/ZHtmlFont.h"
#include "markup/ZHtmlStyle.h"
#include "markup/ZHtmlText.h"

namespace {

std::unique_ptr<ZHtmlElement> CreateForTag(const QString &name)
{
    if (name == u"font")
        return std::make_unique<ZHtmlFont>();
    if (name == u"s")
        return std::make_unique<ZHtmlStyle>(ZHtmlElement::Strike);
    if (name == u"b")
        return std::make_unique<ZHtmlStyle>(ZHtmlElement::Bold);
    if (name == u"i")
        return std::make_unique<ZHtmlStyle>(ZHtmlElement::Italic);
    if (name == u"u")
        return std::make_unique<ZHtmlStyle>(ZHtmlElement::Underline);
    // Unknown names build no node, so their content goes to the enclosing node, and their end tag
    // still pops one level.
    return nullptr;
}

} // namespace

ZHtmlParseContext::ZHtmlParseContext() : m_root(std::make_unique<ZHtmlFont>())
{
    m_open.push_back(m_root.get());
}

ZHtmlParseContext::~ZHtmlParseContext() = default;

void ZHtmlParseContext::OnText(const QString &text)
{
    Top()->AppendChild(std::make_unique<ZHtmlText>(text));
}

void ZHtmlParseContext::OnTagBegin(const QString &name)
{
    if (auto node = CreateForTag(name))
        m_open.push_back(Top()->AppendChild(std::move(node)));
}

void ZHtmlParseContext::OnTagEnd(const QString &)
{
    // The root stays on the stack, so Top always has a node.
    if (m_open.size() > 1)
        m_open.pop_back();
}

void ZHtmlParseContext::OnKey(const QString &key)
{
    m_keyName = key;
}

void ZHtmlParseContext::OnValue(const QString &value)
{
    // The key name persists until the next key is reported.
    if (m_keyName == u"color" && Top()->GetKind() == ZHtmlElement::Font)
        static_cast<ZHtmlFont *>(Top())->SetColor(ParseMarkupColor(value));
}

std::unique_ptr<ZHtmlElement> ZHtmlParseContext::TakeRoot()
{
    std::unique_ptr<ZHtmlElement> root = std::move(m_root);
    // A fresh root and stack let the same context build another tree.
    m_root = std::make_unique<ZHtmlFont>();
    m_open.assign(1, m_root.get());
    return root;
}
