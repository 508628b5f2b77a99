#pragma once

#include "print/PageMetrics.h"
#include "print/PrintCanvas.h"
#include "print/PrintTemplate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class QuestionSource;
class RegionItemText;

// How one page is rendered: the device's pixels per inch (the printer's resolution, or
// 96 x zoom in the preview) and the factor for font sizes.
struct RenderScale
{
    double pixelsPerInch = 96.0;
    double fontScale = 1.0;
    // The printer's resolution, to bring its unprintable widths to this scale.
    double printerDpi = 600.0;
};

// What a page shows besides its cards.
struct PageContext
{
    int pageIndex = 0;
    int pageCount = 1;
    QString setName;
    QDateTime now;
    bool measureOnly = false;
    bool layoutView = false; // outlines of the printable area, margins and regions
    // Where the cards of the page end when the page table already says so (the preview);
    // -1 lays the page out to the end of the questions.
    int end = -1;
};

// What laying out one page found.
struct PageResult
{
    int cardCount = 0;
    // The qid of a card taller than the space of a page: it is printed alone, clipped.
    int oversizeQid = -1;
};

// The page table: the position of each page's first question in the print order, of the
// pages laid out so far.
struct PageTable
{
    std::vector<int> firsts;
    std::vector<int> oversizeQids;
    // The questions on the pages laid out: where the next page starts.
    int placed = 0;

    int PageCount() const { return qMax(1, int(firsts.size())); }
    // Where the cards of a page laid out end.
    int PageEnd(int page) const { return page + 1 < int(firsts.size()) ? firsts[page + 1] : placed; }
};

// Lays the questions out on sheets as a template says: free texts, a column of cards of
// text regions, header and footer. The same code measures and draws, so the pages counted
// are the pages printed.
class SheetLayout
{
public:
    SheetLayout(const PrintTemplate &sheet, const PageMetrics &metrics, QuestionSource &questions,
                const RegionItemText &items);

    // Renders (or only measures) the page whose first card is order[first]; the number of
    // cards it holds. Cards stop above the footer band and the bottom margin; a first card
    // that is taller than that is still placed, clipped, so the sheet goes on.
    PageResult RenderPage(PrintCanvas &canvas, const std::vector<int> &order, int first, const RenderScale &scale,
                          const PageContext &context) const;

    // Measures the page that starts where the table's pages end and adds it to the table;
    // false, the table unchanged, once every question is placed. Counting a sheet calls it
    // until false, a page at a time, so that a big set can be counted in slices.
    bool CountNextPage(PrintCanvas &canvas, const std::vector<int> &order, const RenderScale &scale,
                       PageTable &table) const;

    // Draws (unless measuring) the regions of one card with its top-left corner at
    // (x, y); the card's height, the lowest bottom of its regions.
    int DrawCardRegions(PrintCanvas &canvas, int x, int y, int qid, int number, const RenderScale &scale,
                        bool measureOnly, bool layoutView) const;

    // Breaks the text into lines that fit the width, at any character; continuation lines
    // start with indent spaces. Stops when not one character fits.
    static QStringList BreakLines(PrintCanvas &canvas, const QString &text, const PrintFont &font, int width,
                                  int indent);

    // "%S" set name, "%p" page number, "%P" page count, "%D" date, "%T" time, in one
    // pass, so that a set name holding "%p" prints as it is.
    static QString ExpandBandText(const QString &text, const QString &setName, int pageNumber, int pageCount,
                                  const QDateTime &now);

    // The order of the qids for a shuffle counter: as given for 0, else shuffled by a
    // generator seeded with the counter, the same counter always giving the same order.
    static std::vector<int> ShuffledOrder(const std::vector<int> &qids, int counter);

    // The preview's title.
    static QString WindowTitle(const QString &setName, int pageIndex, int pageCount, int zoom);

    static int MmToPixels(double mm, double pixelsPerInch);

private:
    int PaperHeight(const RenderScale &scale) const;
    int PaperWidth(const RenderScale &scale) const;
    int PrinterToScale(int printerPixels, const RenderScale &scale) const;
    int CardBottomLimit(PrintCanvas &canvas, const RenderScale &scale) const;
    QRect BandRect(PrintCanvas &canvas, const RenderScale &scale, bool footer) const;
    void DrawFreeTexts(PrintCanvas &canvas, const RenderScale &scale) const;
    void DrawBands(PrintCanvas &canvas, const RenderScale &scale, const PageContext &context) const;
    void DrawLayoutFrames(PrintCanvas &canvas, const RenderScale &scale) const;

    const PrintTemplate &sheet_;
    PageMetrics metrics_;
    QuestionSource &questions_;
    const RegionItemText &items_;
};
