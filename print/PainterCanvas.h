#pragma once

#include "print/PrintCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <optional>

class QPainter;
class QPaintDevice;

// A sheet page on a Qt paint device: the printer, a PDF file or the preview. Without a
// painter it only measures, with the font metrics of the device given, so that counting
// pages measures exactly as printing does.
class PainterCanvas : public PrintCanvas
{
public:
    PainterCanvas(QPainter *painter, QPaintDevice *metricsDevice);

    // The font a template names: its Windows face through the substitution table, as
    // many pixels high as the font's height.
    static QFont ToQFont(const PrintFont &font);

    int TextWidth(const QString &text, const PrintFont &font) override;
    int AverageCharWidth(const PrintFont &font) override;
    int LineSpacing(const PrintFont &font) override;
    void FillWhite(const QRect &area) override;
    void DrawText(int x, int y, const QString &text, const PrintFont &font) override;
    void DrawTextInBand(const QRect &band, const QString &text, Align align, const PrintFont &font) override;
    void DrawFrame(const QRect &rect, int color) override;

private:
    void Select(const PrintFont &font);
    // Counting pages measures every line of every card: the metrics of the font measured
    // last are kept.
    const QFontMetrics &Metrics(const PrintFont &font);

    QPainter *painter_;
    QPaintDevice *metricsDevice_;
    std::optional<PrintFont> measuredFont_;
    std::optional<QFontMetrics> metrics_;
};
