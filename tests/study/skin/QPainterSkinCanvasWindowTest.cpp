/*
 * Checks QPainterSkinCanvas by drawing into its back buffer and reading pixels back. The fixture
 * begins a 40x30 drawing and paints it white, so any pixel that is not white was touched by the
 * test. Rectangles are left, top, right, bottom, with the right and bottom edges outside the
 * filled area. EndDrawing reports whether anything was drawn since BeginDrawing. The last test
 * loads the shared default skin through SkinHost with a FakeSkinDialog and samples a few pixels of
 * the painted result.
 */
#include "tests/support/PrintQString.h"
#include "FakeSkinDialog.h"
#include "SkinTestFolder.h"
#include "study/skin/QPainterSkinCanvas.h"
#include "study/skin/SkinHost.h"

#include <gtest/gtest.h>

namespace {

constexpr SkinColor kRed{0xff, 0, 0};
constexpr SkinColor kBlue{0, 0, 0xff};
constexpr SkinColor kWhite{0xff, 0xff, 0xff};

// Masks off the alpha byte so checks compare RGB only; an opaque red 0xffff0000 reads as 0xff0000.
QRgb Pixel(const QPainterSkinCanvas &canvas, int x, int y)
{
    return canvas.BackBuffer().pixel(x, y) & 0xffffff;
}

class QPainterSkinCanvasTest : public ::testing::Test
{
protected:
    QPainterSkinCanvasTest()
    {
        // Each test starts from an all-white 40x30 buffer, which the white checks below rely on.
        canvas.BeginDrawing(QSize(40, 30));
        canvas.FillRect({0, 0, 40, 30}, kWhite);
    }

    SkinTestFolder folder;
    QPainterSkinCanvas canvas;
};

TEST_F(QPainterSkinCanvasTest, FillsAndLinesLandOnTheBackBuffer)
{
    // {2,3,6,5} covers x 2..5 and y 3..4, which the checks at (5,4), (6,4) and (2,5) pin down.
    canvas.FillRect({2, 3, 6, 5}, kRed);
    canvas.DrawPolyline({QPoint(0, 20), QPoint(39, 20)}, kBlue);
    // Right 8 lies left of left 10, so the rectangle is empty; (9,11) must stay white.
    canvas.FillRect({10, 10, 8, 12}, kRed); // turned inside out: nothing
    EXPECT_TRUE(canvas.EndDrawing());
    EXPECT_EQ(Pixel(canvas, 2, 3), 0xff0000u);
    EXPECT_EQ(Pixel(canvas, 5, 4), 0xff0000u);
    EXPECT_EQ(Pixel(canvas, 6, 4), 0xffffffu) << "the right edge lies outside";
    EXPECT_EQ(Pixel(canvas, 2, 5), 0xffffffu) << "the bottom edge lies outside";
    EXPECT_EQ(Pixel(canvas, 20, 20), 0x0000ffu);
    EXPECT_EQ(Pixel(canvas, 20, 21), 0xffffffu) << "one pixel wide";
    EXPECT_EQ(Pixel(canvas, 9, 11), 0xffffffu);

    // A drawing with no draw call between begin and end reports false.
    canvas.BeginDrawing(QSize(40, 30));
    EXPECT_FALSE(canvas.EndDrawing()) << "nothing drawn";
}

TEST_F(QPainterSkinCanvasTest, ImagesAreCopiedAtTheirSizeOrStretched)
{
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, 0xffff0000);
    halves.setPixel(1, 0, 0xff0000ff);
    const QString path = folder.FilePath(QStringLiteral("halves.bmp"));
    ASSERT_TRUE(halves.save(path, "BMP"));
    ASSERT_TRUE(canvas.LoadImage(3, path));
    EXPECT_EQ(canvas.ImageSize(3), QSize(2, 1));
    EXPECT_FALSE(canvas.LoadImage(4, folder.FilePath(QStringLiteral("none.bmp"))));

    // The target is 2x1 like the source, so red lands on (1,1) and blue on (2,1), and (3,1) stays
    // white.
    canvas.DrawImage(3, {0, 0, 2, 1}, {1, 1, 3, 2});
    // The target spans x 10..17 and y 10..13, so the red half fills x 10..13 and the blue half x
    // 14..17.
    canvas.DrawImage(3, {0, 0, 2, 1}, {10, 10, 18, 14});
    // The source {1,0,2,1} takes only the blue column, copied to (30,0).
    canvas.DrawImage(3, {1, 0, 2, 1}, {30, 0, 31, 1});
    // Slot 4 failed to load above, so this call must leave (0,0) white.
    canvas.DrawImage(4, {0, 0, 2, 1}, {0, 0, 2, 1});
    canvas.EndDrawing();
    EXPECT_EQ(Pixel(canvas, 1, 1), 0xff0000u);
    EXPECT_EQ(Pixel(canvas, 2, 1), 0x0000ffu);
    EXPECT_EQ(Pixel(canvas, 3, 1), 0xffffffu);
    EXPECT_EQ(Pixel(canvas, 13, 13), 0xff0000u) << "stretched to 8 x 4";
    EXPECT_EQ(Pixel(canvas, 14, 10), 0x0000ffu);
    EXPECT_EQ(Pixel(canvas, 17, 13), 0x0000ffu);
    EXPECT_EQ(Pixel(canvas, 18, 13), 0xffffffu);
    EXPECT_EQ(Pixel(canvas, 30, 0), 0x0000ffu) << "a part of the picture";
    EXPECT_EQ(Pixel(canvas, 0, 0), 0xffffffu) << "an empty slot draws nothing";
}

TEST_F(QPainterSkinCanvasTest, TextStaysInsideItsRectangle)
{
    SkinFontSpec big;
    big.height = 24;
    big.bold = true;
    // 24-pixel bold text on two lines is far taller than the 10x10 rectangle, so any pixel outside
    // it would show that clipping failed.
    canvas.DrawTextInRect({5, 5, 15, 15}, QStringLiteral("WWWWWW\nWWWWWW"), SkinCanvas::Align::Left, &big, kBlue);
    canvas.EndDrawing();
    // Every non-white pixel must lie in x 5..14 and y 5..14; more than 20 of them shows the text
    // was drawn at all.
    int inside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (Pixel(canvas, x, y) == 0xffffffu)
                continue;
            ASSERT_TRUE(x >= 5 && x < 15 && y >= 5 && y < 15) << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 20);
}

TEST_F(QPainterSkinCanvasTest, ABiggerWindowKeepsWhatWasDrawn)
{
    canvas.FillRect({0, 0, 4, 4}, kRed);
    canvas.EndDrawing();
    // Growing the buffer to 80x60 must keep the red square drawn into the smaller one.
    canvas.BeginDrawing(QSize(80, 60));
    canvas.EndDrawing();
    EXPECT_EQ(canvas.BackBuffer().size(), QSize(80, 60));
    EXPECT_EQ(Pixel(canvas, 1, 1), 0xff0000u);
}

TEST(QPainterSkinCanvasDefaultSkin, DrawsTheStandardSkin)
{
    SkinTestFolder folder;
    FakeSkinDialog dialog;
    QPainterSkinCanvas canvas;
    SkinHost host(dialog, canvas);
    // ZEL_SHARE_DIR must point at the shared data folder; the skin and the glyph image are found
    // under it.
    dialog.settings.skinPath = qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/skin7/default.lua");
    dialog.settings.glyphImagePath = qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/data/zpdimage.bmp");
    dialog.settings.skinUserFilePath = folder.FilePath(QStringLiteral("user.ini"));
    dialog.settings.learnerName = QStringLiteral("hanako");
    dialog.windowSize = QSize(700, 640);
    dialog.clientSize = QSize(700, 640);
    // The mode, the step, the texts and the pronunciation codes are what the skin script reads
    // while it paints.
    dialog.state.mode = 0;
    dialog.state.step = SkinDialogState::Reply;
    dialog.state.title = QStringLiteral("日本語を英語に訳そう！");
    dialog.state.resultComment = QStringLiteral("正しい答えを入力しなさい！");
    dialog.state.showPronounce = true;
    dialog.state.showPronounceByImage = true;
    dialog.state.pronunciationCodes = {10, 20, 30};
    // LoadSkin, then ApplySkinDesign, then Paint; an empty laterMessages shows the skin's paint
    // code raised no script error.
    ASSERT_TRUE(host.LoadSkin());
    host.ApplySkinDesign();
    host.Paint();
    EXPECT_EQ(dialog.laterMessages, QStringList());
    // These colours are what the default skin paints at these points, so editing that skin file
    // means updating them.
    EXPECT_EQ(Pixel(canvas, 300, 2), 0x3b6ea5u) << "the header";
    EXPECT_EQ(Pixel(canvas, 16 + 14, 5 + 14), 0xffffffu) << "the mark's white stroke";
    EXPECT_EQ(Pixel(canvas, 600, 100), 0xffffffu) << "the question panel";
    EXPECT_EQ(Pixel(canvas, 50, 64), 0xe08a2cu) << "the moving mark of the strip, at its start";
}

} // namespace
