#pragma once

#include "print/PrintFont.h"

#include <QString>

// A free text of a sheet template, placed on the page in millimetres from the paper corner.
struct PrintTemplateString
{
    QString text;
    bool shown = false;
    PrintFont font;
    int x = 0;
    int y = 0;

    bool operator==(const PrintTemplateString &) const = default;
};
