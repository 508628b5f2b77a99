#pragma once

#include "study/skin/SkinFont.h"

#include <QFont>

// The Qt font of a skin's font definition, for drawing on the canvas and for the
// dialog's controls alike.
class SkinFontFactory
{
public:
    // The face goes through the font substitution table; a height counts in pixels (skins
    // were drawn with faces whose cell and character heights are equal), 0 keeps the
    // default size. Weight 700 when bold, else 400.
    static QFont Create(const SkinFontSpec &spec);
};
