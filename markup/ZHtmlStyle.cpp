#include "markup/ZHtmlStyle.h"

#include <QtGlobal>
#include <cstdio>

ZHtmlStyle::ZHtmlStyle(Kind kind) : ZHtmlElement(kind)
{
    Q_ASSERT(kind == Strike || kind == Bold || kind == Italic || kind == Underline);
}

void ZHtmlStyle::Dump() const
{
    switch (GetKind()) {
    case Strike:
        std::printf("<s>\n");
        break;
    case Bold:
        std::printf("<b>\n");
        break;
    case Italic:
        std::printf("<i>\n");
        break;
    default:
        std::printf("<u>\n");
        break;
    }
}
