#pragma once

#include "print/PrintFont.h"

#include <QRect>
#include <QString>

// Where a sheet page is drawn or measured: a printer, the preview or, in tests, a
// canvas of fixed advances. Fonts come with their sizes already scaled for the device;
// a font is as high in pixels as PrintFont::PixelHeight says.
class PrintCanvas
{
public:
    enum class Align { Left, Center, Right };

    virtual ~PrintCanvas() = default;

    virtual int TextWidth(const QString &text, const PrintFont &font) = 0;
    virtual int AverageCharWidth(const PrintFont &font) = 0;
    // The height of one line of the font, as a band of text needs it.
    virtual int LineSpacing(const PrintFont &font) = 0;

    virtual void FillWhite(const QRect &area) = 0;
    // The line's top-left corner at (x, y).
    virtual void DrawText(int x, int y, const QString &text, const PrintFont &font) = 0;
    virtual void DrawTextInBand(const QRect &band, const QString &text, Align align, const PrintFont &font) = 0;
    // A one-pixel outline; color is 0x00BBGGRR.
    virtual void DrawFrame(const QRect &rect, int color) = 0;
};
