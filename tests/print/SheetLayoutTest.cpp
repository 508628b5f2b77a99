/*
 * Tests SheetLayout, which places question cards on pages from a PrintTemplate. CountNextPage
 * measures one more page per call into a PageTable. RenderPage draws the page starting at a given
 * index onto a PrintCanvas and reports the cards drawn. Static helpers break lines, expand band
 * text, shuffle the order and make the window title. FakeCanvas's 10-pixel characters and
 * font-high lines let the expected widths and positions be worked out by hand.
 */
#include "print/SheetLayout.h"

#include "print/RegionItemText.h"

#include "FakeCanvas.h"
#include "SheetTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

struct Fixture
{
    // Members are initialized in declaration order, so sheet, questions and items already exist
    // when layout is built from them.
    explicit Fixture(PrintTemplate t)
        : sheet(std::move(t))
        , layout(sheet, PageMetrics(), questions, items)
    {
    }

    PrintTemplate sheet;
    FakeQuestions questions;
    RegionItemText items{nullptr, nullptr};
    SheetLayout layout;
};

// Counts every page, a page at a time as the page counter does; the questions placed after
// each page go to placed.
PageTable CountAll(const SheetLayout &layout, PrintCanvas &canvas, const std::vector<int> &order,
                   std::vector<int> *placed = nullptr)
{
    PageTable table;
    // Each call adds one page to the table; the loop ends when a call reports that nothing is
    // left.
    while (layout.CountNextPage(canvas, order, kScale, table)) {
        if (placed)
            placed->push_back(table.placed);
    }
    return table;
}

} // namespace

TEST(SheetLayoutTest, BreakLinesFitsTheWidthAndIndentsContinuations)
{
    FakeCanvas canvas;
    const PrintFont font = PrintFont::Default(110);
    // A width of 40 holds four 10-pixel characters. Continuation lines start with indent spaces. A
    // width of 9 fits no character, so there are no lines. A prefix as wide as the width leaves
    // only the prefix, and the rest is dropped.
    const struct { QString text; int width; int indent; QStringList lines; } cases[] = {
        {QStringLiteral("abcdefghij"), 40, 0, {"abcd", "efgh", "ij"}},
        {QStringLiteral("  3. abcdefghij"), 100, 5, {"  3. abcde", "     fghij"}},
        {QStringLiteral("abc"), 1000, 0, {"abc"}},
        {QStringLiteral("abc"), 9, 0, {}},          // not one character fits
        {QStringLiteral("  1. abcdef"), 50, 5, {"  1. "}}, // the indent leaves no room
        {QString(), 100, 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SheetLayout::BreakLines(canvas, c.text, font, c.width, c.indent), c.lines) << c.text.toStdString();
}

TEST(SheetLayoutTest, NumberedRegionOfTheThirdQuestionLinesUpItsContinuation)
{
    PrintTemplate t = TenCardsAPage();
    t.regions[0].numbered = true;
    // With this width, each line holds ten characters, number prefix included, and the
    // continuation lines up under the text after the five-character prefix.
    t.regions[0].width = 10;
    Fixture f(t);
    f.questions.questions[1002].questions = {QStringLiteral("abcdefghij")};
    FakeCanvas canvas;
    // Starting at index 2 makes the only card drawn the third question, numbered "  3.".
    f.layout.RenderPage(canvas, Qids(3), 2, kScale, PageContext());
    // Selecting texts that start with a space picks out the numbered lines.
    EXPECT_EQ(canvas.TextsStartingWith(QStringLiteral(" ")),
              QStringList({QStringLiteral("  3. abcde"), QStringLiteral("     fghij")}));
}

TEST(SheetLayoutTest, TwentyFiveQuestionsTakeThreePagesOfTenTenAndFive)
{
    Fixture f(TenCardsAPage());
    FakeCanvas measure;
    std::vector<int> placed;
    PageTable table = CountAll(f.layout, measure, Qids(25), &placed);
    EXPECT_EQ(table.firsts, std::vector<int>({0, 10, 20}));
    EXPECT_EQ(table.PageCount(), 3);
    EXPECT_EQ(table.PageEnd(1), 20);
    EXPECT_EQ(table.PageEnd(2), 25);
    EXPECT_TRUE(table.oversizeQids.empty());
    EXPECT_EQ(placed, std::vector<int>({10, 20, 25}));
    // A call after the end leaves the table unchanged.
    EXPECT_FALSE(f.layout.CountNextPage(measure, Qids(25), kScale, table)) << "nothing is left to count";
    EXPECT_EQ(table.firsts.size(), 3u);
    EXPECT_TRUE(measure.texts.empty()) << "measuring draws nothing";

    FakeCanvas page3;
    PageContext context;
    context.pageIndex = 2;
    context.pageCount = 3;
    // Page 3 starts at index 20 and draws the remaining five cards, the first being "Q1020".
    EXPECT_EQ(f.layout.RenderPage(page3, Qids(25), 20, kScale, context).cardCount, 5);
    EXPECT_EQ(page3.TextsStartingWith(QStringLiteral("Q")).size(), 5);
    EXPECT_EQ(page3.texts.front().text, QStringLiteral("Q1020"));
    EXPECT_EQ(page3.texts.front().y, 100);

    // The page index is zero-based, so page 0 of 3 shows as "(1/3)".
    EXPECT_EQ(SheetLayout::WindowTitle(QStringLiteral("基本"), 0, 3, 80), QStringLiteral("印刷ツール - 基本 - (1/3) [80%]"));
}

TEST(SheetLayoutTest, CardsStopAboveTheFooterBand)
{
    // Ten cards fit the bottom margin, but a 240-pixel footer line whose band ends 5 mm
    // above the paper's edge starts at 2970 - 50 - 240 = 2680, above the tenth card's end.
    PrintTemplate t = TenCardsAPage();
    t.bands[PrintTemplate::CenterFooter] = QStringLiteral("- %p/%P -");
    t.bandFont = PrintFont::Default(1800); // 180 pt: 240 pixels
    Fixture f(t);
    FakeCanvas canvas;
    PageContext context;
    context.pageIndex = 1;
    context.pageCount = 5;
    // The footer band takes the room of the tenth card, so only nine cards are drawn.
    EXPECT_EQ(f.layout.RenderPage(canvas, Qids(25), 0, kScale, context).cardCount, 9);
    ASSERT_EQ(canvas.bands.size(), 1u);
    EXPECT_EQ(canvas.bands[0].text, QStringLiteral("- 2/5 -"));
    EXPECT_EQ(canvas.bands[0].rect, QRect(50, 2680, 2000, 240));
    EXPECT_EQ(canvas.bands[0].align, PrintCanvas::Align::Center);
}

// The installed template and a new one, printed at 600 dpi: the heading ends above the first
// card's number, and ten one-line cards still fit a page above the footer band.
TEST(SheetLayoutTest, DefaultTemplatesStartTheCardsBelowTheHeading)
{
    const RenderScale printer{600.0, 600.0 / 96.0, 600.0};
    PrintTemplate installed;
    ASSERT_TRUE(installed.LoadSaveTemplate(
        qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/print-config/default.ini"), false));
    // The same checks run on the installed file and on a default-constructed template.
    for (const PrintTemplate &t : {installed, PrintTemplate()}) {
        Fixture f(t);
        FakeCanvas canvas;
        PageContext context;
        context.pageCount = 1;
        EXPECT_EQ(f.layout.RenderPage(canvas, Qids(10), 0, printer, context).cardCount, 10);
        ASSERT_FALSE(canvas.bands.empty());

        const auto heading = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                          [](const FakeCanvas::Text &text) { return text.text == QStringLiteral("暗記シート"); });
        const auto first = std::find_if(canvas.texts.begin(), canvas.texts.end(), [](const FakeCanvas::Text &text) {
            return text.text.startsWith(QStringLiteral("  1. "));
        });
        ASSERT_NE(heading, canvas.texts.end());
        ASSERT_NE(first, canvas.texts.end());
        // The heading's bottom is its y plus the line spacing of its font, scaled as it is drawn.
        const int headingBottom = heading->y + canvas.LineSpacing(t.strings[0].font.Scaled(printer.fontScale));
        EXPECT_LE(headingBottom, first->y);
    }
}

TEST(SheetLayoutTest, CardTallerThanAPageIsPrintedAloneAndTheRestFollow)
{
    Fixture f(TenCardsAPage());
    PrintQuestion tall;
    tall.questions = {QString(4000, u'x')}; // 40 lines of 250 pixels
    f.questions.questions.insert(1001, tall);
    FakeCanvas measure;
    const PageTable table = CountAll(f.layout, measure, Qids(12));
    // Index 0 fits on page one alone, because the next card does not fit after it. The tall card
    // at index 1 gets page two to itself and is listed as oversize. The remaining ten cards,
    // indices 2 to 11, fill page three.
    EXPECT_EQ(table.firsts, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(table.oversizeQids, std::vector<int>({1001}));

    FakeCanvas page2;
    const PageResult result = f.layout.RenderPage(page2, Qids(12), 1, kScale, PageContext());
    EXPECT_EQ(result.cardCount, 1);
    EXPECT_EQ(result.oversizeQid, 1001);
    // All 40 lines of the tall card are drawn, although they run past the page.
    EXPECT_EQ(page2.texts.size(), 40u);
}

TEST(SheetLayoutTest, BandPlaceholdersExpandInOnePass)
{
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6));
    // "%S" inserts the given text without expanding the "%p" inside it. Unknown placeholders and a
    // lone % stay as written.
    const struct { const char *text; const char *expected; } cases[] = {
        {"- %p/%P -", "- 2/5 -"},
        {"%S", "英語 %p"},
        {"%D %T", "2026/03/04 05:06"},
        {"100% %x %", "100% %x %"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SheetLayout::ExpandBandText(QString::fromUtf8(c.text), QStringLiteral("英語 %p"), 2, 5, now),
                  QString::fromUtf8(c.expected));
}

TEST(SheetLayoutTest, ShuffleOrderDependsOnlyOnTheCounter)
{
    const std::vector<int> qids = Qids(30);
    // Counter 0 keeps the order unchanged. The same counter always gives the same order, and every
    // order holds the same qids.
    EXPECT_EQ(SheetLayout::ShuffledOrder(qids, 0), qids);
    const std::vector<int> once = SheetLayout::ShuffledOrder(qids, 1);
    const std::vector<int> twice = SheetLayout::ShuffledOrder(qids, 2);
    EXPECT_NE(once, qids);
    EXPECT_NE(once, twice);
    EXPECT_EQ(SheetLayout::ShuffledOrder(qids, 2), twice);
    std::vector<int> sorted = twice;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, qids);
}

TEST(SheetLayoutTest, PageDrawsFreeTextsBorderAndLayoutFrames)
{
    PrintTemplate t = TenCardsAPage();
    t.strings[0].shown = true;
    t.cardBorder = true;
    Fixture f(t);
    FakeCanvas canvas;
    PageContext context;
    context.layoutView = true;
    f.layout.RenderPage(canvas, Qids(1), 0, kScale, context);
    ASSERT_FALSE(canvas.texts.empty());
    EXPECT_EQ(canvas.texts.front().text, QStringLiteral("暗記シート"));
    EXPECT_EQ(canvas.texts.front().x, 100);
    std::vector<int> colors;
    for (const auto &frame : canvas.frames)
        colors.push_back(frame.color);
    // Printable area red, margins blue, the card's border black, the region green.
    EXPECT_EQ(colors, std::vector<int>({0x0000FF, 0xFF0000, 0, 0x00FF00}));
    // The card's border frame is the third one drawn.
    EXPECT_EQ(canvas.frames[2].rect, QRect(100, 100, 1500, 250));
}
