/*
 * Implements PrintCanvas on a QPainter. Fonts are converted to QFont and measured against the
 * metrics device, while drawing goes to the painter. The measuring calls work with a null painter,
 * and the public drawing calls do nothing without one.
 */
#include "print/PainterCanvas.h"

#include "platform/FontSubstitution.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

QColor FromColorRef(int color)
{
    // The int holds 0x00BBGGRR with red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

PainterCanvas::PainterCanvas(QPainter *painter, QPaintDevice *metricsDevice)
    : painter_(painter)
    , metricsDevice_(metricsDevice)
{
}

QFont PainterCanvas::ToQFont(const PrintFont &font)
{
    QFont qfont(FontSubstitution::Resolve(font.faceName));
    // A height of 0 asks for the system's default height, as it always did.
    if (font.PixelHeight() > 0)
        qfont.setPixelSize(font.PixelHeight());
    // Any weight from kBold up draws bold and anything lighter draws normal; no weight in between
    // is kept.
    qfont.setWeight(font.weight >= PrintFont::kBold ? QFont::Bold : QFont::Normal);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

const QFontMetrics &PainterCanvas::Metrics(const PrintFont &font)
{
    // The metrics are rebuilt only when the font differs from the last one measured, so a run of
    // lines in one font reuses them.
    if (!measuredFont_ || !(*measuredFont_ == font)) {
        metrics_.emplace(ToQFont(font), metricsDevice_);
        measuredFont_ = font;
    }
    return *metrics_;
}

int PainterCanvas::TextWidth(const QString &text, const PrintFont &font)
{
    return Metrics(font).horizontalAdvance(text);
}

int PainterCanvas::AverageCharWidth(const PrintFont &font)
{
    return Metrics(font).averageCharWidth();
}

int PainterCanvas::LineSpacing(const PrintFont &font)
{
    return Metrics(font).height();
}

void PainterCanvas::FillWhite(const QRect &area)
{
    if (painter_)
        painter_->fillRect(area, Qt::white);
}

void PainterCanvas::Select(const PrintFont &font)
{
    painter_->setFont(ToQFont(font));
    painter_->setPen(FromColorRef(font.color));
}

void PainterCanvas::DrawText(int x, int y, const QString &text, const PrintFont &font)
{
    if (!painter_)
        return;
    Select(font);
    // Select has just set the painter's font, so its ascent moves the top-left (x, y) down to the
    // baseline that drawText expects.
    painter_->drawText(x, y + painter_->fontMetrics().ascent(), text);
}

void PainterCanvas::DrawTextInBand(const QRect &band, const QString &text, Align align, const PrintFont &font)
{
    if (!painter_)
        return;
    Select(font);
    const Qt::Alignment flags = align == Align::Left ? Qt::AlignLeft : align == Align::Center ? Qt::AlignHCenter
                                                                                              : Qt::AlignRight;
    // The text is drawn as one line at the band's top, on the chosen side.
    painter_->drawText(band, int(flags | Qt::AlignTop | Qt::TextSingleLine), text);
}

void PainterCanvas::DrawFrame(const QRect &rect, int color)
{
    if (!painter_)
        return;
    // The painter is saved and restored so the frame's pen and brush do not carry over to later
    // text; a pen width of 0 draws one device pixel wide.
    painter_->save();
    painter_->setPen(QPen(FromColorRef(color), 0));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(rect);
    painter_->restore();
}
