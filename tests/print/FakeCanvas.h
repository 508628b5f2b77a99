/*
 * Gives layout tests a PrintCanvas with fixed metrics, so that positions can be worked out by
 * hand, and records the drawing calls. Texts, bands and frames go into public vectors in call
 * order, and FillWhite only counts its calls. Tests read these vectors directly or through
 * TextsStartingWith.
 */
#pragma once

#include "print/PrintCanvas.h"

#include <QStringList>
#include <vector>

// A canvas where every character is 10 pixels wide and a line is as high as its font,
// recording what is drawn.
class FakeCanvas : public PrintCanvas
{
public:
    static constexpr int kAdvance = 10;

    struct Text
    {
        int x;
        int y;
        QString text;
    };

    // The width counts UTF-16 units times 10 whatever the font, so "abcd" is 40 pixels.
    int TextWidth(const QString &text, const PrintFont &) override { return int(text.size()) * kAdvance; }
    int AverageCharWidth(const PrintFont &) override { return kAdvance; }
    // The line spacing is the font's PixelHeight; for example, Default(110) gives 15.
    int LineSpacing(const PrintFont &font) override { return font.PixelHeight(); }
    void FillWhite(const QRect &) override { ++fills; }
    void DrawText(int x, int y, const QString &text, const PrintFont &) override { texts.push_back({x, y, text}); }
    void DrawTextInBand(const QRect &band, const QString &text, Align align, const PrintFont &) override
    {
        bands.push_back({band, text, align});
    }
    void DrawFrame(const QRect &rect, int color) override { frames.push_back({rect, color}); }

    // Returns the matching strings in draw order and drops their positions.
    QStringList TextsStartingWith(const QString &start) const
    {
        QStringList found;
        for (const Text &t : texts) {
            if (t.text.startsWith(start))
                found.append(t.text);
        }
        return found;
    }

    struct Band
    {
        QRect rect;
        QString text;
        Align align;
    };
    struct Frame
    {
        QRect rect;
        int color;
    };

    int fills = 0;
    std::vector<Text> texts;
    std::vector<Band> bands;
    std::vector<Frame> frames;
};
