/*
 * Traces a text node's content, converted to UTF-8 for printing.
 */
#include "markup/ZHtmlText.h"

#include "platform/Trace.h"

void ZHtmlText::Dump() const
{
    TracePrintf("text : %s\n", m_text.toUtf8().constData());
}
