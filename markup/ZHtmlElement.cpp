/*
 * Keeps a parsed markup node's children, owned, in the order appended.
 */
#include "markup/ZHtmlElement.h"

ZHtmlElement::~ZHtmlElement() = default;

ZHtmlElement *ZHtmlElement::AppendChild(std::unique_ptr<ZHtmlElement> child)
{
    m_children.push_back(std::move(child));
    return m_children.back().get();
}
