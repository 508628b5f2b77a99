/*
 * Checks that every number read from a template file is brought into a fixed range, or replaced by
 * a default, before anything uses it. Each case writes a small INI file, loads it into both a
 * sheet template and a card template, and reads back one field through a lambda. Finite numbers
 * beyond a bound end at that bound. Values that are not finite numbers take the field's default,
 * and that default differs between the two templates: 0 for a sheet region's line-height scale,
 * 1.0 for a card item's.
 */
#include "print/CardTemplate.h"
#include "print/PrintTemplate.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Numbers at and beyond every edge, in the sheet template and the card template: each is
// brought into the bounds the option pages allow before anything computes with it.
TEST(TemplateBounds, HostileNumbersAreClampedOrFallBackToTheDefault)
{
    // One row: the key line to append to the file, the field to read from whichever template it
    // lands in, and the value that field must have after loading.
    struct Case
    {
        const char *line; // one key of section "Templete"
        std::function<double(const PrintTemplate &, const CardTemplate &)> read;
        double expected;
    };
    auto startX = [](const PrintTemplate &t, const CardTemplate &) { return double(t.cardStartX); };
    auto cardWidth = [](const PrintTemplate &t, const CardTemplate &) { return double(t.cardWidth); };
    auto gap = [](const PrintTemplate &t, const CardTemplate &) { return double(t.cardGap); };
    auto scale = [](const PrintTemplate &t, const CardTemplate &) { return t.regions[0].lineHeightScale; };
    auto regionWidth = [](const PrintTemplate &t, const CardTemplate &) { return double(t.regions[0].width); };
    auto pointX = [](const PrintTemplate &t, const CardTemplate &) { return double(t.strings[0].x); };
    auto pointY = [](const PrintTemplate &t, const CardTemplate &) { return double(t.strings[0].y); };
    auto fontSize = [](const PrintTemplate &t, const CardTemplate &) { return double(t.strings[0].font.size); };
    auto cardW = [](const PrintTemplate &, const CardTemplate &c) { return c.width; };
    auto cardH = [](const PrintTemplate &, const CardTemplate &c) { return c.height; };
    auto itemY = [](const PrintTemplate &, const CardTemplate &c) { return c.front.at(0).y; };
    auto itemScale = [](const PrintTemplate &, const CardTemplate &c) { return c.front.at(0).lineHeightScale; };
    auto itemWidth = [](const PrintTemplate &, const CardTemplate &c) { return double(c.front.at(0).width); };
    // Text too large for an int, such as 99999999999999999999, is clamped like any other high
    // value and does not fall back to the default. A line-height scale of -1e308 ends at 0.
    const Case cases[] = {
        {"card_start_x=-2147483648", startX, -1000},
        {"card_start_x=2147483647", startX, 1000},
        {"card_start_x=99999999999999999999", startX, 1000},
        {"card_start_x=-25", startX, -25},
        {"card_w=-40", cardWidth, 0},
        {"card_w=180", cardWidth, 180},
        {"card_margin_h=-2147483648", gap, 0},
        {"region00_lineheightscale=1e11", scale, 100},
        {"region00_lineheightscale=1e308", scale, 100},
        {"region00_lineheightscale=1e999", scale, 0},  // overflows to infinity: the default
        {"region00_lineheightscale=-1e308", scale, 0},
        {"region00_lineheightscale=nan", scale, 0},    // no number
        {"region00_lineheightscale=inf", scale, 0},
        {"region00_lineheightscale=1.25", scale, 1.25},
        {"region00_width=-1", regionWidth, 0},
        {"str00_point=(-2147483648,0)", pointX, -1000},
        {"str00_point=(0,99999999999999999999)", pointY, 1000},
        {"str00_point=(-99999999999999999999,3)", pointX, -1000},
        {"str00_font_height=2147483647", fontSize, 10000},
        {"str00_font_height=-5", fontSize, 0},
        {"card-width=1e308", cardW, 1000},
        {"card-height=-1e308", cardH, 0},
        {"card-height=1e999", cardH, 30},
        {"front00_y=1e11", itemY, 1000},
        {"front00_lineheightscale=1e999", itemScale, 1.0},
        {"front00_lineheightscale=2147483648", itemScale, 100},
        {"front00_width=-2147483648", itemWidth, 0},
    };
    // One file serves every case. Reopening it with Truncate each time keeps an earlier case's key
    // from reaching a later case.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    for (const Case &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The two fixed keys make the first string and the first front item exist, so the lambdas
        // that read index 0 have something to read.
        file.write(QByteArray("[Templete]\nstr00_showflag=1\nfront00_exist=1\n") + c.line + '\n');
        file.close();
        PrintTemplate sheet;
        CardTemplate card;
        ASSERT_TRUE(sheet.LoadSaveTemplate(path, false)) << c.line;
        ASSERT_TRUE(card.Load(path)) << c.line;
        // Exact comparison of doubles holds because each expected value is a bound or a default,
        // never a computed result.
        EXPECT_EQ(c.read(sheet, card), c.expected) << c.line;
    }
}

} // namespace
