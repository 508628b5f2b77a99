/*
 * Traces a style node by its kind; the constructor accepts only the four effect kinds, checked by
 * Q_ASSERT in debug builds.
 */
#include "markup/ZHtmlStyle.h"

#include "platform/Trace.h"

#include <QtGlobal>

ZHtmlStyle::ZHtmlStyle(Kind kind) : ZHtmlElement(kind)
{
    Q_ASSERT(kind == Strike || kind == Bold || kind == Italic || kind == Underline);
}

void ZHtmlStyle::Dump() const
{
    switch (GetKind()) {
    case Strike:
        TracePrintf("<s>\n");
        break;
    case Bold:
        TracePrintf("<b>\n");
        break;
    case Italic:
        TracePrintf("<i>\n");
        break;
    // Underline is the only kind left once the constructor's check holds.
    default:
        TracePrintf("<u>\n");
        break;
    }
}
