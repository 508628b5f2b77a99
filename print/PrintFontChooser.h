#pragma once

#include "print/PrintFont.h"

class QWidget;

// The font of a template chosen by the learner. Qt's font dialog picks no colour, so the
// colour has a chooser of its own beside each font button.
class PrintFontChooser
{
public:
    // A font dialog starting from the font; OK takes the face, the size in tenths of a
    // point and the effects. False when cancelled.
    static bool ChooseFont(QWidget *owner, PrintFont &font);
    // A colour dialog starting from the font's colour; OK takes the colour.
    static bool ChooseColor(QWidget *owner, PrintFont &font);
};
