#pragma once

#include <QString>
#include <cstdio>

// Debug traces of printing go to standard output.
inline void PrintTrace(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}
