#pragma once

#include "print/PrintFont.h"

#include <QString>

// One text region of every card of a sheet: what it prints (an item code), where it lies
// in millimetres from the card's corner and how wide its lines may run.
struct PrintTemplateRegion
{
    int itemCode = 0;
    QString text; // the given text of item code 2
    bool shown = false;
    PrintFont font;
    int x = 0;
    int y = 0;
    bool numbered = false;
    double lineHeightScale = 1.0;
    int width = 100;

    bool operator==(const PrintTemplateRegion &) const = default;
};
