#pragma once

#include "markup/ZHtmlColor.h"
#include "markup/ZHtmlElement.h"

#include <optional>

// A font tag. Without a colour it changes nothing of the text inside it; the root of every
// parsed text is such a font.
class ZHtmlFont : public ZHtmlElement
{
public:
    ZHtmlFont() : ZHtmlElement(Font) {}

    const std::optional<ZHtmlColor> &GetColor() const { return m_color; }
    void SetColor(const ZHtmlColor &color) { m_color = color; }
    void Dump() const override;

private:
    std::optional<ZHtmlColor> m_color;
};
