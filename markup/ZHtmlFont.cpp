#include "markup/ZHtmlFont.h"

#include <cstdio>

void ZHtmlFont::Dump() const
{
    if (m_color)
        std::printf("<font>, color : (%d, %d, %d)\n", m_color->red, m_color->green, m_color->blue);
    else
        std::printf("<font>\n");
}
