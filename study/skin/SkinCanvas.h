#pragma once

#include "study/skin/SkinColor.h"
#include "study/skin/SkinFont.h"
#include "study/skin/SkinRect.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

// What a skin draws on: the study dialog's back buffer, which the dialog shows under its
// controls. The host brackets every call into the script (and every repaint) with
// BeginDrawing and EndDrawing; drawings in between land on the buffer.
//
// The canvas also keeps the pictures the skin draws from, by number: the script's image
// slots 0..19, the pronunciation glyphs and the background picture.
class SkinCanvas
{
public:
    static constexpr int kImageSlotCount = 20;
    static constexpr int kGlyphImage = 100;
    static constexpr int kBackgroundImage = 101;

    enum class Align { Left, Center, Right };

    virtual ~SkinCanvas() = default;

    // clientSize is the dialog's client area; the buffer follows it.
    virtual void BeginDrawing(QSize clientSize) = 0;
    // True when anything was drawn since BeginDrawing.
    virtual bool EndDrawing() = 0;

    // A solid line one pixel wide through the points in turn.
    virtual void DrawPolyline(const QList<QPoint> &points, SkinColor color) = 0;
    virtual void FillRect(const SkinRect &rect, SkinColor color) = 0;
    // Text inside the rectangle, clipped to it, lines broken at "\n" and wrapped at its
    // width. font is null for the dialog's own font.
    virtual void DrawTextInRect(const SkinRect &rect, const QString &text, Align align,
                                const SkinFontSpec *font, SkinColor color) = 0;
    // Text whose top-left corner is at the point.
    virtual void DrawTextAt(QPoint topLeft, const QString &text, const SkinFontSpec *font, SkinColor color) = 0;

    // Frees the picture of the number, then loads the file; false when it cannot be read.
    virtual bool LoadImage(int image, const QString &path) = 0;
    virtual void FreeImage(int image) = 0;
    // The picture's size; empty when the number holds none.
    virtual QSize ImageSize(int image) const = 0;
    // Copies the source part of the picture to the target: unchanged when both have the
    // same size, stretched otherwise. Nothing for a number that holds no picture.
    virtual void DrawImage(int image, const SkinRect &source, const SkinRect &target) = 0;
};
