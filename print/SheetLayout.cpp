/*
 * Lays out and draws sheet pages from a PrintTemplate, both to count pages and to paint them.
 * RenderPage places cards from a start index down the page until the next card would pass the
 * bottom limit; it measures each card with DrawCardRegions before drawing it. CountNextPage runs
 * RenderPage in measure-only mode to build the PageTable of each page's first card. Template
 * millimetres become pixels at the RenderScale's resolution, and printer offsets and margins come
 * from the PageMetrics. Region texts come from RegionItemText through the QuestionSource, and band
 * texts are expanded for each page.
 */
#include "print/SheetLayout.h"

#include "print/QuestionSource.h"
#include "print/RegionItemText.h"

#include <QtMath>
#include <random>

namespace {

constexpr int kRed = 0x0000FF;   // 0x00BBGGRR
constexpr int kGreen = 0x00FF00;
constexpr int kBlue = 0xFF0000;
constexpr double kBandInsetMm = 5.0;
// The tallest region laid out, in pixels: far below any page at any resolution, far from
// the end of an int when cards are added up.
constexpr qint64 kMaxRegionHeight = 1 << 26;

bool HasText(const QString &a, const QString &b, const QString &c)
{
    return !a.isEmpty() || !b.isEmpty() || !c.isEmpty();
}

} // namespace

SheetLayout::SheetLayout(const PrintTemplate &sheet, const PageMetrics &metrics, QuestionSource &questions,
                         const RegionItemText &items)
    : sheet_(sheet)
    , metrics_(metrics)
    , questions_(questions)
    , items_(items)
{
}

int SheetLayout::MmToPixels(double mm, double pixelsPerInch)
{
    // There are 25.4 mm to the inch, so 10 mm at 300 dpi is 118.11 pixels, rounded to 118.
    return qRound(mm * pixelsPerInch / 25.4);
}

int SheetLayout::PaperHeight(const RenderScale &scale) const
{
    // Paper sizes are in hundredths of a millimetre, so an inch is 2540: a height of 29700 at 96
    // dpi is 1122.5, rounded to 1123 pixels.
    return qRound(metrics_.paperMm100.height() * scale.pixelsPerInch / 2540.0);
}

int SheetLayout::PaperWidth(const RenderScale &scale) const
{
    return qRound(metrics_.paperMm100.width() * scale.pixelsPerInch / 2540.0);
}

int SheetLayout::PrinterToScale(int printerPixels, const RenderScale &scale) const
{
    // Converts printer pixels to this scale: 600 pixels at 600 dpi become 96 at 96. With no
    // printer resolution known, the offsets count as 0.
    return scale.printerDpi > 0 ? qRound(printerPixels * scale.pixelsPerInch / scale.printerDpi) : 0;
}

QRect SheetLayout::BandRect(PrintCanvas &canvas, const RenderScale &scale, bool footer) const
{
    // Bands sit at least 5 mm in from the paper edge, and further in where the printer cannot
    // print that close.
    const int inset = MmToPixels(kBandInsetMm, scale.pixelsPerInch);
    const int height = canvas.LineSpacing(sheet_.bandFont.Scaled(scale.fontScale));
    const int left = qMax(inset, PrinterToScale(metrics_.offsetLeft, scale));
    const int right = PaperWidth(scale) - qMax(inset, PrinterToScale(metrics_.unprintableRight, scale));
    if (!footer) {
        const int top = qMax(inset, PrinterToScale(metrics_.offsetTop, scale));
        return QRect(left, top, right - left, height);
    }
    const int bottom = PaperHeight(scale) - qMax(inset, PrinterToScale(metrics_.unprintableBottom, scale));
    // The footer's box ends at that bottom line and is one line of the band font tall.
    return QRect(left, bottom - height, right - left, height);
}

int SheetLayout::CardBottomLimit(PrintCanvas &canvas, const RenderScale &scale) const
{
    // Cards stop at the bottom margin, or higher, at the footer band's top, when any footer text
    // is set; an empty footer leaves its space to the cards.
    const int bottomMargin = qRound(metrics_.marginsMm100.bottom() * scale.pixelsPerInch / 2540.0);
    int limit = PaperHeight(scale) - bottomMargin;
    const auto &b = sheet_.bands;
    if (HasText(b[PrintTemplate::LeftFooter], b[PrintTemplate::CenterFooter], b[PrintTemplate::RightFooter]))
        limit = qMin(limit, BandRect(canvas, scale, true).top());
    return limit;
}

PageResult SheetLayout::RenderPage(PrintCanvas &canvas, const std::vector<int> &order, int first,
                                   const RenderScale &scale, const PageContext &context) const
{
    // When only measuring, nothing is drawn at all; only the card loop runs.
    if (!context.measureOnly) {
        canvas.FillWhite(QRect(0, 0, PaperWidth(scale), PaperHeight(scale)));
        if (context.layoutView)
            DrawLayoutFrames(canvas, scale);
        DrawFreeTexts(canvas, scale);
    }
    PageResult result;
    const int x = MmToPixels(sheet_.cardStartX, scale.pixelsPerInch);
    const int width = MmToPixels(sheet_.cardWidth, scale.pixelsPerInch);
    const int gap = MmToPixels(sheet_.cardGap, scale.pixelsPerInch);
    const int limit = CardBottomLimit(canvas, scale);
    int y = MmToPixels(sheet_.cardStartY, scale.pixelsPerInch);
    // A negative end lays cards out to the end of order; a given end is capped at the size of
    // order.
    const int end = context.end >= 0 ? qMin(context.end, int(order.size())) : int(order.size());
    for (int i = first; i < end; ++i) {
        // The first call only measures, so the card's height is known before deciding whether it
        // fits.
        const int height = DrawCardRegions(canvas, x, y, order[i], i + 1, scale, true, false);
        // A page whose end is given holds its cards as counted, whatever the rounding of
        // this scale says.
        if (context.end < 0 && y + height > limit) {
            // A card that passes the limit ends the page unless it is the page's first card. A
            // first card is placed anyway and recorded as oversize, and the page ends after it, so
            // a card taller than any page still gets a page of its own.
            if (result.cardCount > 0)
                break;
            result.oversizeQid = order[i];
        }
        if (!context.measureOnly) {
            if (sheet_.cardBorder)
                canvas.DrawFrame(QRect(x, y, width, height), 0);
            // The second call draws; number is the 1-based position in order, not the qid.
            DrawCardRegions(canvas, x, y, order[i], i + 1, scale, false, context.layoutView);
        }
        ++result.cardCount;
        y += height + gap;
        if (result.oversizeQid >= 0)
            break;
    }
    // The bands are drawn last, over anything the cards placed there.
    if (!context.measureOnly)
        DrawBands(canvas, scale, context);
    return result;
}

int SheetLayout::DrawCardRegions(PrintCanvas &canvas, int x, int y, int qid, int number, const RenderScale &scale,
                                 bool measureOnly, bool layoutView) const
{
    const PrintQuestion &question = questions_.Question(qid);
    int bottom = y;
    for (const PrintTemplateRegion &region : sheet_.regions) {
        if (!region.shown)
            continue;
        const PrintFont font = region.font.Scaled(scale.fontScale);
        // The height starts from the unscaled font's pixel height: a 12 pt font is 16 px, so line
        // scale 1.5 at fontScale 1 gives 24 px per line.
        const int lineHeight = qRound(region.font.PixelHeight() * region.lineHeightScale * scale.fontScale);
        QString prefix;
        if (region.numbered)
            prefix = QString::asprintf("%3d. ", number);
        const QString text = prefix + items_.Text(region.itemCode, region.text, question);
        const int width = MmToPixels(region.width, scale.pixelsPerInch);
        const QStringList lines = BreakLines(canvas, text, font, width, int(prefix.size()));
        const int left = x + MmToPixels(region.x, scale.pixelsPerInch);
        const int top = y + MmToPixels(region.y, scale.pixelsPerInch);
        // A long text in a narrow region of tall lines could pass the range of an int: the
        // region ends far below any page instead.
        const int height = int(qMin<qint64>(qint64(lines.size()) * lineHeight, kMaxRegionHeight));
        if (layoutView && !measureOnly)
            canvas.DrawFrame(QRect(left, top, width, height), kGreen);
        if (!measureOnly) {
            // Stops at the capped height, so a capped region draws no lines below it.
            for (int i = 0; i < lines.size() && qint64(i) * lineHeight < height; ++i)
                canvas.DrawText(left, top + i * lineHeight, lines[i], font);
        }
        // The card's height is the lowest region bottom measured from y; with no region shown it
        // is 0.
        bottom = qMax(bottom, top + height);
    }
    return bottom - y;
}

QStringList SheetLayout::BreakLines(PrintCanvas &canvas, const QString &text, const PrintFont &font, int width,
                                    int indent)
{
    QStringList lines;
    const QString continuation(indent, u' ');
    // The first guess is half the width in average characters, at least 1: a width of 400 with an
    // average of 10 tries 20 characters.
    const int average = qMax(1, canvas.AverageCharWidth(font));
    qsizetype pos = 0;
    bool firstLine = true;
    while (pos < text.size()) {
        const QString lead = firstLine ? QString() : continuation;
        const qsizetype left = text.size() - pos;
        auto fits = [&](qsizetype n) { return canvas.TextWidth(lead + text.mid(pos, n), font) <= width; };
        qsizetype n = qMin<qsizetype>(left, qMax(1, width / (2 * average)));
        // The guess then grows or shrinks one character at a time against TextWidth, and the width
        // counts the indent of continued lines.
        if (fits(n)) {
            while (n < left && fits(n + 1))
                ++n;
        } else {
            while (n > 0 && !fits(n))
                --n;
        }
        // Never part a surrogate pair.
        if (n > 1 && n < left && text.at(pos + n - 1).isHighSurrogate())
            --n;
        // n is 0 only when not even one character fits beside the lead; breaking stops there, and
        // the rest of the text gets no line.
        if (n == 0)
            break;
        lines.append(lead + text.mid(pos, n));
        pos += n;
        firstLine = false;
    }
    return lines;
}

void SheetLayout::DrawFreeTexts(PrintCanvas &canvas, const RenderScale &scale) const
{
    for (const PrintTemplateString &s : sheet_.strings) {
        if (s.shown)
            canvas.DrawText(MmToPixels(s.x, scale.pixelsPerInch), MmToPixels(s.y, scale.pixelsPerInch), s.text,
                            s.font.Scaled(scale.fontScale));
    }
}

void SheetLayout::DrawBands(PrintCanvas &canvas, const RenderScale &scale, const PageContext &context) const
{
    const PrintFont font = sheet_.bandFont.Scaled(scale.fontScale);
    const QRect header = BandRect(canvas, scale, false);
    const QRect footer = BandRect(canvas, scale, true);
    const PrintCanvas::Align aligns[] = {PrintCanvas::Align::Left, PrintCanvas::Align::Center,
                                         PrintCanvas::Align::Right};
    for (int b = 0; b < PrintTemplate::kBandCount; ++b) {
        // pageIndex counts from 0, and the bands show it counting from 1.
        const QString text = ExpandBandText(sheet_.bands[b], context.setName, context.pageIndex + 1,
                                            context.pageCount, context.now);
        if (!text.isEmpty())
            canvas.DrawTextInBand(b < PrintTemplate::LeftFooter ? header : footer, text, aligns[b % 3], font);
    }
}

void SheetLayout::DrawLayoutFrames(PrintCanvas &canvas, const RenderScale &scale) const
{
    // Red frames the printable area given by the printer's offsets, and blue frames the page
    // margins. The -1 keeps the right and bottom edges inside, because QRect built from two points
    // includes both corners.
    const int left = PrinterToScale(metrics_.offsetLeft, scale);
    const int top = PrinterToScale(metrics_.offsetTop, scale);
    const int right = PaperWidth(scale) - PrinterToScale(metrics_.unprintableRight, scale);
    const int bottom = PaperHeight(scale) - PrinterToScale(metrics_.unprintableBottom, scale);
    canvas.DrawFrame(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), kRed);
    auto px = [&](int mm100) { return qRound(mm100 * scale.pixelsPerInch / 2540.0); };
    const QMargins &m = metrics_.marginsMm100;
    canvas.DrawFrame(QRect(QPoint(px(m.left()), px(m.top())),
                           QPoint(PaperWidth(scale) - px(m.right()) - 1, PaperHeight(scale) - px(m.bottom()) - 1)),
                     kBlue);
}

bool SheetLayout::CountNextPage(PrintCanvas &canvas, const std::vector<int> &order, const RenderScale &scale,
                                PageTable &table) const
{
    // Returns false once every card is placed, or when a page would take no card, either of which
    // ends a counting loop.
    if (table.placed >= int(order.size()))
        return false;
    PageContext context;
    context.measureOnly = true;
    const PageResult page = RenderPage(canvas, order, table.placed, scale, context);
    if (page.cardCount == 0)
        return false;
    // Records the index in order where this page starts, then advances by the page's card count.
    table.firsts.push_back(table.placed);
    if (page.oversizeQid >= 0)
        table.oversizeQids.push_back(page.oversizeQid);
    table.placed += page.cardCount;
    return true;
}

QString SheetLayout::ExpandBandText(const QString &text, const QString &setName, int pageNumber, int pageCount,
                                    const QDateTime &now)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        QString replacement;
        bool placeholder = true;
        // Only %S, %p, %P, %D and %T are markers. Any other % is copied and scanning goes on from
        // the next character, so "%%" stays "%%" while "%%p" becomes "%" followed by the page
        // number.
        if (c != u'%')
            placeholder = false;
        else if (next == u'S')
            replacement = setName;
        else if (next == u'p')
            replacement = QString::number(pageNumber);
        else if (next == u'P')
            replacement = QString::number(pageCount);
        else if (next == u'D')
            replacement = QString::asprintf("%4d/%02d/%02d", now.date().year(), now.date().month(), now.date().day());
        else if (next == u'T')
            replacement = QString::asprintf("%02d:%02d", now.time().hour(), now.time().minute());
        else
            placeholder = false;
        if (placeholder) {
            out += replacement;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<int> SheetLayout::ShuffledOrder(const std::vector<int> &qids, int counter)
{
    std::vector<int> order = qids;
    // Counter 0 keeps the set's order; each other counter seeds its own shuffle.
    if (counter == 0)
        return order;
    // Fisher-Yates with a generator whose sequence is fixed by the standard, so that a
    // counter gives the same order on every run.
    std::mt19937 generator(static_cast<std::mt19937::result_type>(counter));
    for (std::size_t i = order.size(); i > 1; --i) {
        // j lies in 0..i-1, so each position from the end swaps with itself or with an earlier
        // one.
        const std::size_t j = generator() % i;
        std::swap(order[i - 1], order[j]);
    }
    return order;
}

// pageIndex counts from 0 and is shown counting from 1; the zoom is followed by a percent sign.
QString SheetLayout::WindowTitle(const QString &setName, int pageIndex, int pageCount, int zoom)
{
    // One pass of the markers, so that a set name holding "%2" prints as it is.
    return QStringLiteral("印刷ツール - %1 - (%2/%3) [%4%]")
        .arg(setName, QString::number(pageIndex + 1), QString::number(pageCount), QString::number(zoom));
}
