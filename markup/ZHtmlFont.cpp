/*
 * Traces a font node, with its colour components when one is set.
 */
#include "markup/ZHtmlFont.h"

#include "platform/Trace.h"

void ZHtmlFont::Dump() const
{
    if (m_color)
        TracePrintf("<font>, color : (%d, %d, %d)\n", m_color->red, m_color->green, m_color->blue);
    else
        TracePrintf("<font>\n");
}
