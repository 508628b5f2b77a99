#pragma once

#include <QString>
#include <cstdio>

// Debug traces of smart learning go to the standard output, as the other traces do.
inline void SmartLearningTrace(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}
