#pragma once

#include "study/skin/SkinCanvas.h"

#include <QFont>
#include <QImage>
#include <map>
#include <memory>

class QPainter;

// The canvas of the study dialog: a back buffer the size of the dialog's client area,
// drawn with a QPainter between BeginDrawing and EndDrawing, and the skin's pictures. The
// dialog shows BackBuffer under its controls.
class QPainterSkinCanvas : public SkinCanvas
{
public:
    QPainterSkinCanvas();
    ~QPainterSkinCanvas() override;

    const QImage &BackBuffer() const { return buffer_; }
    // The font of texts drawn without a font slot: the dialog's own.
    void SetDefaultFont(const QFont &font) { defaultFont_ = font; }

    void BeginDrawing(QSize clientSize) override;
    bool EndDrawing() override;

    void DrawPolyline(const QList<QPoint> &points, SkinColor color) override;
    void FillRect(const SkinRect &rect, SkinColor color) override;
    void DrawTextInRect(const SkinRect &rect, const QString &text, Align align, const SkinFontSpec *font,
                        SkinColor color) override;
    void DrawTextAt(QPoint topLeft, const QString &text, const SkinFontSpec *font, SkinColor color) override;

    bool LoadImage(int image, const QString &path) override;
    void FreeImage(int image) override;
    QSize ImageSize(int image) const override;
    void DrawImage(int image, const SkinRect &source, const SkinRect &target) override;

private:
    // The painter of the drawing under way, none outside one; drawing marks the buffer.
    QPainter *Painter();
    void UseTextStyle(const SkinFontSpec *font, SkinColor color);

    QImage buffer_;
    std::unique_ptr<QPainter> painter_;
    bool drawn_ = false;
    QFont defaultFont_;
    std::map<int, QImage> images_;
};
