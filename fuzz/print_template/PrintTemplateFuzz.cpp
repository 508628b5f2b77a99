// The print template readers over any bytes: the sheet template ("Templete") and the card
// template, with any numbers in any form (signs, huge digits, exponents, fractions).
//
// Input: the template file alone. What must hold:
// - every number read lies within the bounds the option pages allow (TemplateBounds), so
//   that no arithmetic on it overflows;
// - a page laid out from the sheet template, measured and drawn at a printer's and at the
//   preview's resolution, runs without undefined behaviour (the sanitizers watch);
// - the sheet template written and read again gives the same numbers.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include "print/CardTemplate.h"
#include "print/PrintCanvas.h"
#include "print/PrintTemplate.h"
#include "print/QuestionSource.h"
#include "print/RegionItemText.h"
#include "print/SheetLayout.h"
#include "print/TemplateBounds.h"

#include <cmath>

namespace {

using namespace TemplateBounds;

// Every character 7 pixels wide, nothing drawn.
class MeasuringCanvas : public PrintCanvas
{
public:
    int TextWidth(const QString &text, const PrintFont &) override { return int(qMin<qsizetype>(text.size(), 1 << 20)) * 7; }
    int AverageCharWidth(const PrintFont &) override { return 7; }
    int LineSpacing(const PrintFont &font) override { return font.PixelHeight(); }
    void FillWhite(const QRect &) override {}
    void DrawText(int, int, const QString &, const PrintFont &) override {}
    void DrawTextInBand(const QRect &, const QString &, Align, const PrintFont &) override {}
    void DrawFrame(const QRect &, int) override {}
};

class OneQuestion : public QuestionSource
{
public:
    OneQuestion()
    {
        question_.questions = {QStringLiteral("犬が走る。"), QStringLiteral("The dog runs fast across the field.")};
        question_.answers = {QStringLiteral("dog")};
        question_.hints = {QStringLiteral("d...")};
    }
    const PrintQuestion &Question(int) override { return question_; }

private:
    PrintQuestion question_;
};

bool IsPosition(double value)
{
    return std::isfinite(value) && value >= kMinPositionMm && value <= kMaxPositionMm;
}

bool IsSize(double value)
{
    return std::isfinite(value) && value >= 0 && value <= kMaxSizeMm;
}

bool IsScale(double value)
{
    return std::isfinite(value) && value >= 0 && value <= kMaxLineHeightScale;
}

bool IsFontSize(const PrintFont &font)
{
    return font.size >= kMinFontSize && font.size <= kMaxFontSize;
}

void CheckSheetBounds(const PrintTemplate &t)
{
    FUZZ_CHECK(IsPosition(t.cardStartX) && IsPosition(t.cardStartY));
    FUZZ_CHECK(IsSize(t.cardWidth) && IsSize(t.cardGap));
    for (const PrintTemplateString &s : t.strings)
        FUZZ_CHECK(IsPosition(s.x) && IsPosition(s.y) && IsFontSize(s.font));
    for (const PrintTemplateRegion &r : t.regions) {
        FUZZ_CHECK(IsPosition(r.x) && IsPosition(r.y) && IsSize(r.width));
        FUZZ_CHECK(IsScale(r.lineHeightScale) && IsFontSize(r.font));
    }
    FUZZ_CHECK(IsFontSize(t.bandFont));
}

void CheckCardBounds(const CardTemplate &card)
{
    FUZZ_CHECK(IsSize(card.width) && IsSize(card.height));
    for (const std::vector<CardItem> *side : {&card.front, &card.back}) {
        for (const CardItem &item : *side) {
            FUZZ_CHECK(IsPosition(item.x) && IsPosition(item.y) && IsSize(item.width));
            FUZZ_CHECK(IsScale(item.lineHeightScale) && IsFontSize(item.font));
        }
    }
}

void LayOutPages(const PrintTemplate &t)
{
    OneQuestion questions;
    RegionItemText items(nullptr, nullptr);
    SheetLayout layout(t, PageMetrics(), questions, items);
    MeasuringCanvas canvas;
    const std::vector<int> order{1, 1, 1};
    PageContext context;
    context.layoutView = true;
    for (const RenderScale &scale : {RenderScale{2400.0, 25.0, 2400.0}, RenderScale{96.0 * 4, 4.0, 600.0}}) {
        // Counted a page at a time, as the sheet printer counts: every page holds a card, so
        // the count ends with every question placed.
        PageTable table;
        while (layout.CountNextPage(canvas, order, scale, table))
            FUZZ_CHECK(table.firsts.size() <= order.size());
        FUZZ_CHECK(!table.firsts.empty() && table.placed == int(order.size()));
        layout.RenderPage(canvas, order, 0, scale, context);
    }
}

bool SameNumbers(const PrintTemplate &a, const PrintTemplate &b)
{
    bool same = a.cardStartX == b.cardStartX && a.cardStartY == b.cardStartY && a.cardWidth == b.cardWidth
        && a.cardGap == b.cardGap && a.bandFont.size == b.bandFont.size;
    for (int i = 0; i < PrintTemplate::kStringCount; ++i)
        same = same && a.strings[i].x == b.strings[i].x && a.strings[i].y == b.strings[i].y
            && a.strings[i].font.size == b.strings[i].font.size;
    for (int i = 0; i < PrintTemplate::kRegionCount; ++i) {
        const PrintTemplateRegion &r = a.regions[i], &s = b.regions[i];
        // The scale is written with six decimals.
        same = same && r.x == s.x && r.y == s.y && r.width == s.width && r.font.size == s.font.size
            && std::abs(r.lineHeightScale - s.lineHeightScale) < 1e-6;
    }
    return same;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EmptyFolder(fuzz::Folder());
    const QString input = fuzz::FilePath(QStringLiteral("template.ini"));
    fuzz::WriteBytes(input, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    PrintTemplate sheet;
    if (sheet.LoadSaveTemplate(input, false)) {
        CheckSheetBounds(sheet);
        LayOutPages(sheet);
        const QString copy = fuzz::FilePath(QStringLiteral("copy.ini"));
        FUZZ_CHECK(sheet.LoadSaveTemplate(copy, true));
        PrintTemplate again;
        FUZZ_CHECK(again.LoadSaveTemplate(copy, false));
        FUZZ_CHECK(SameNumbers(sheet, again));
    }

    CardTemplate card;
    if (card.Load(input))
        CheckCardBounds(card);
    return 0;
}
