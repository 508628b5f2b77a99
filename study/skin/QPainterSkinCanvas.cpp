/*
 * Implements the skin canvas on a QImage back buffer. BeginDrawing fits the buffer to the client
 * area, keeping its old pixels, and opens a QPainter on it. Every drawing call fetches that
 * painter through Painter(), which marks the buffer as drawn, and does nothing when no drawing is
 * under way. EndDrawing closes the painter and reports whether anything was drawn. Pictures are
 * kept in a map keyed by their number, so loading a picture replaces one entry and freeing it
 * erases one.
 */
#include "study/skin/QPainterSkinCanvas.h"

#include "study/skin/SkinFontFactory.h"

#include <QPainter>
#include <QPen>
#include <utility>

namespace {

QColor ToQColor(SkinColor color)
{
    return QColor(color.red, color.green, color.blue);
}

QRect ToQRect(const SkinRect &rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

QPainterSkinCanvas::QPainterSkinCanvas() = default;

QPainterSkinCanvas::~QPainterSkinCanvas() = default;

void QPainterSkinCanvas::BeginDrawing(QSize clientSize)
{
    // Ends any painter still open on the buffer before the buffer can be replaced below.
    painter_.reset();
    drawn_ = false;
    // An empty client area leaves painter_ null, so every drawing until EndDrawing is skipped and
    // EndDrawing returns false.
    if (clientSize.isEmpty())
        return;
    if (buffer_.size() != clientSize) {
        // What was drawn stays until the dialog repaints at its new size.
        QImage resized(clientSize, QImage::Format_RGB32);
        // New pixels start white and the old image is copied to the top-left corner. Growing from
        // 100x80 to 120x90 keeps the 100x80 corner and whitens the new strips.
        resized.fill(Qt::white);
        if (!buffer_.isNull()) {
            QPainter copy(&resized);
            copy.drawImage(0, 0, buffer_);
        }
        buffer_ = resized;
    }
    painter_ = std::make_unique<QPainter>(&buffer_);
}

bool QPainterSkinCanvas::EndDrawing()
{
    painter_.reset();
    // Returns whether any call fetched the painter since BeginDrawing, and clears the flag for the
    // next drawing.
    return std::exchange(drawn_, false);
}

QPainter *QPainterSkinCanvas::Painter()
{
    // The flag is set when the painter is fetched, before callers check their rectangle, so a
    // FillRect of zero size still counts as drawn.
    if (painter_)
        drawn_ = true;
    return painter_.get();
}

void QPainterSkinCanvas::DrawPolyline(const QList<QPoint> &points, SkinColor color)
{
    QPainter *painter = Painter();
    if (!painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is Qt's cosmetic one-pixel pen; with antialiasing off, the line stays one
    // solid pixel wide.
    painter->setPen(QPen(ToQColor(color), 0));
    painter->drawPolyline(points.constData(), int(points.size()));
}

void QPainterSkinCanvas::FillRect(const SkinRect &rect, SkinColor color)
{
    QPainter *painter = Painter();
    if (painter && rect.Width() > 0 && rect.Height() > 0)
        painter->fillRect(ToQRect(rect), ToQColor(color));
}

void QPainterSkinCanvas::UseTextStyle(const SkinFontSpec *font, SkinColor color)
{
    // Called only between save and restore with a live painter; painter_ is used without a null
    // check.
    painter_->setFont(font ? SkinFontFactory::Create(*font) : defaultFont_);
    painter_->setPen(ToQColor(color));
}

void QPainterSkinCanvas::DrawTextInRect(const SkinRect &rect, const QString &text, Align align,
                                        const SkinFontSpec *font, SkinColor color)
{
    QPainter *painter = Painter();
    if (!painter || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const Qt::Alignment horizontal = align == Align::Center ? Qt::AlignHCenter
                                     : align == Align::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    painter->save();
    UseTextStyle(font, color);
    // The clip keeps wrapped lines that run past the rectangle's height from drawing outside it.
    painter->setClipRect(ToQRect(rect));
    painter->drawText(ToQRect(rect), int(horizontal | Qt::AlignTop) | Qt::TextWordWrap, text);
    painter->restore();
}

void QPainterSkinCanvas::DrawTextAt(QPoint topLeft, const QString &text, const SkinFontSpec *font, SkinColor color)
{
    QPainter *painter = Painter();
    if (!painter)
        return;
    painter->save();
    UseTextStyle(font, color);
    // The rectangle only anchors the text at the point; TextDontClip lets the text run past it.
    painter->drawText(QRect(topLeft, buffer_.size()), int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextDontClip, text);
    painter->restore();
}

bool QPainterSkinCanvas::LoadImage(int image, const QString &path)
{
    // The old picture goes first, so a failed load leaves the number empty rather than keeping the
    // previous picture.
    images_.erase(image);
    QImage loaded;
    if (path.isEmpty() || !loaded.load(path))
        return false;
    images_[image] = loaded;
    return true;
}

void QPainterSkinCanvas::FreeImage(int image)
{
    images_.erase(image);
}

QSize QPainterSkinCanvas::ImageSize(int image) const
{
    const auto found = images_.find(image);
    return found == images_.end() ? QSize() : found->second.size();
}

void QPainterSkinCanvas::DrawImage(int image, const SkinRect &source, const SkinRect &target)
{
    const auto found = images_.find(image);
    // A number without a picture never calls Painter(), so it does not mark the buffer as drawn.
    QPainter *painter = found == images_.end() ? nullptr : Painter();
    if (!painter)
        return;
    // Equal sizes use the point overload, which copies pixels without scaling; otherwise Qt
    // stretches the source into the target.
    if (source.Width() == target.Width() && source.Height() == target.Height())
        painter->drawImage(QPoint(target.left, target.top), found->second, ToQRect(source));
    else
        painter->drawImage(ToQRect(target), found->second, ToQRect(source));
}
