/*
 * Implements SkinCanvas without pixels. Each drawing call becomes one text line in calls through
 * Record, which also marks that something was drawn, so EndDrawing returns true only when a draw
 * call came between BeginDrawing and EndDrawing. Images are tracked per slot in two maps, size and
 * path, filled only when QImageReader can read the file's size. The static Rect and Font
 * formatters are also used by FakeSkinDialog, so both logs share one notation.
 */
#pragma once

#include "study/skin/SkinCanvas.h"

#include <QImageReader>
#include <QStringList>
#include <map>

// A canvas that writes down what is drawn on it, one line per call, in a form tests can
// compare: "FillRect 0,0,10,10 ff0000", "Polyline 1,2 3,4 00ff00",
// "Text 0,0,100,20 Center font 12,1,Face 000000 text", "TextAt 5,6 - 000000 text",
// "Image 3 0,0,10,10 -> 20,20,30,30". Pictures "load" when Qt can read the file's size.
class RecordingSkinCanvas : public SkinCanvas
{
public:
    QStringList calls;
    std::map<int, QSize> images;
    std::map<int, QString> imagePaths;
    // drawings counts BeginDrawing calls; drawing is true from a begin to the next end.
    int drawings = 0;
    bool drawing = false;

    void BeginDrawing(QSize) override
    {
        ++drawings;
        drawing = true;
        // Reset at each begin, so an earlier drawing's calls do not count toward the next
        // EndDrawing.
        drawnSinceBegin_ = false;
    }
    bool EndDrawing() override
    {
        drawing = false;
        return drawnSinceBegin_;
    }

    void DrawPolyline(const QList<QPoint> &points, SkinColor color) override
    {
        QStringList parts;
        for (const QPoint &p : points)
            parts << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        // Points (1,2) and (30,40) in red log as "Polyline 1,2 30,40 ff0000".
        Record(QStringLiteral("Polyline ") + parts.join(u' ') + u' ' + color.ToText());
    }
    void FillRect(const SkinRect &rect, SkinColor color) override
    {
        Record(QStringLiteral("FillRect ") + Rect(rect) + u' ' + color.ToText());
    }
    void DrawTextInRect(const SkinRect &rect, const QString &text, Align align, const SkinFontSpec *font,
                        SkinColor color) override
    {
        // Any alignment other than Center or Right is logged as Left.
        const char *alignName = align == Align::Center ? "Center" : align == Align::Right ? "Right" : "Left";
        Record(QStringLiteral("Text %1 %2 %3 %4 %5")
                   .arg(Rect(rect), QLatin1String(alignName), Font(font), color.ToText(), text));
    }
    void DrawTextAt(QPoint at, const QString &text, const SkinFontSpec *font, SkinColor color) override
    {
        Record(QStringLiteral("TextAt %1,%2 %3 %4 %5")
                   .arg(QString::number(at.x()), QString::number(at.y()), Font(font), color.ToText(), text));
    }

    bool LoadImage(int image, const QString &path) override
    {
        // Clearing first means a failed load leaves the slot empty instead of keeping an earlier
        // picture.
        images.erase(image);
        imagePaths.erase(image);
        // Only the size is read from the file; an unreadable or missing file gives an invalid
        // size.
        const QSize size = QImageReader(path).size();
        if (!size.isValid())
            return false;
        images[image] = size;
        imagePaths[image] = path;
        return true;
    }
    void FreeImage(int image) override
    {
        images.erase(image);
        imagePaths.erase(image);
    }
    QSize ImageSize(int image) const override
    {
        const auto found = images.find(image);
        // An empty slot answers with a default QSize, which is invalid.
        return found == images.end() ? QSize() : found->second;
    }
    void DrawImage(int image, const SkinRect &source, const SkinRect &target) override
    {
        // Records the call whatever the slot holds; this canvas does not check that the slot is
        // loaded.
        Record(QStringLiteral("Image %1 %2 -> %3").arg(QString::number(image), Rect(source), Rect(target)));
    }

    // The calls recorded since the last Clear, without those that match the prefix.
    QStringList Without(const QString &prefix) const
    {
        QStringList kept;
        for (const QString &call : calls) {
            if (!call.startsWith(prefix))
                kept << call;
        }
        return kept;
    }
    // Empties only the call log; loaded slots, counters and the drawn flag stay.
    void Clear() { calls.clear(); }

    static QString Rect(const SkinRect &r)
    {
        // Left, top, right, bottom, comma separated, as every expected rectangle in the tests is
        // written.
        return QStringLiteral("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    }
    static QString Font(const SkinFontSpec *font)
    {
        // A null font is written "-"; the API tests read it as drawing in the dialog's font.
        if (!font)
            return QStringLiteral("-");
        // Only height, bold (as 1 or 0) and face name are written, so other font fields never show
        // in the log.
        return QStringLiteral("font %1,%2,%3").arg(QString::number(font->height), font->bold ? QStringLiteral("1") : QStringLiteral("0"),
                                                    font->faceName);
    }

private:
    void Record(const QString &call)
    {
        calls << call;
        // Every draw call goes through here, which is what makes EndDrawing report true.
        drawnSinceBegin_ = true;
    }

    bool drawnSinceBegin_ = false;
};
