#include "markup/ZHtmlText.h"

#include <cstdio>

void ZHtmlText::Dump() const
{
    std::printf("text : %s\n", m_text.toUtf8().constData());
}
