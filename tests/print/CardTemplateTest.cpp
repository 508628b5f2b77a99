/*
 * Checks how CardTemplate reads and writes its ini file. The installed default must equal
 * BuiltIn() both as read and byte for byte as saved. A changed template must read back equal, with
 * every side written out to slots 00 to 99. A partly written file fills missing keys with new-item
 * values and cuts each side at its first slot not marked existing. A file that fails to read
 * leaves the template as it was.
 */
#include "print/CardTemplate.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array instead of failing the test.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE in a void helper returns from this helper only; the failure is recorded, the
    // file stays unwritten and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The shipped file is the built-in template as the card tool saves it, byte for byte: every
// slot after the last item of a side is there, marked empty.
TEST(CardTemplateTest, InstalledDefaultIsTheBuiltInTemplateAsTheToolSavesIt)
{
    // An unset ZEL_SHARE_DIR reads as empty, so the path starts at the root and the Load assertion
    // fails.
    const QString installed = qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/print-card-config/default.ini");
    CardTemplate read;
    ASSERT_TRUE(read.Load(installed));
    EXPECT_EQ(read, CardTemplate::BuiltIn());

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("default.ini"));
    ASSERT_TRUE(CardTemplate::BuiltIn().Save(saved));
    // Comparing bytes means any change in key order, number format or the empty slots written
    // after each side fails here, even when Load would read both files the same.
    EXPECT_EQ(ReadAll(installed), ReadAll(saved));
}

TEST(CardTemplateTest, SavedSideMarksEverySlotAfterItsLastItemEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.ini"));
    CardTemplate saved = CardTemplate::BuiltIn();
    // The leading space and the non-ASCII text make the equality check at the end cover both.
    saved.name = QStringLiteral(" 単語カード");
    saved.width = 100.5;
    saved.height = 50.0;
    saved.printBorder = true;
    // BuiltIn's back side has one item, so the pushed item is back[1] and slots 02 to 99 must be
    // written as empty.
    saved.back.push_back(CardItem());
    saved.back[1].itemCode = 2;
    saved.back[1].text = QStringLiteral(" %a1 ");
    saved.back[1].x = 2.25;
    saved.back[1].font.underline = true;
    ASSERT_TRUE(saved.Save(path));

    const QString text = QString::fromUtf8(ReadAll(path));
    EXPECT_TRUE(text.contains(QStringLiteral("back00_exist=1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("back01_exist=1\n")));
    for (int i = 2; i < 100; ++i)
        EXPECT_TRUE(text.contains(QString::asprintf("back%02d_exist=0\n", i))) << i;
    EXPECT_FALSE(text.contains(QStringLiteral("back100_exist")));
    // The width is written with six decimals: 100.5 becomes "100.500000".
    EXPECT_TRUE(text.contains(QStringLiteral("card-width=100.500000\n")));
    // The untouched front item keeps BuiltIn's face name, written as plain UTF-8.
    EXPECT_TRUE(text.contains(QStringLiteral("front00_font_facename=ＭＳ ゴシック\n")));

    CardTemplate read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read, saved);
}

TEST(CardTemplateTest, ReadingASideStopsAtTheFirstSlotNotMarkedAsExisting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.ini"));
    // Slot 03 is absent, so front02 is the last item read although front04 is marked; back00 is 0,
    // so back is empty despite back01; "abc" does not read as a number and y comes out 0.
    WriteAll(path, "[Templete]\nfront00_exist=1\nfront01_exist=1\nfront01_mode=8\nfront01_y=abc\n"
                   "front02_exist=1\nfront02_x=7.5\nfront04_exist=1\nback00_exist=0\nback01_exist=1\n");
    // Starting from BuiltIn shows that Load replaces both sides instead of adding to them.
    CardTemplate read = CardTemplate::BuiltIn();
    ASSERT_TRUE(read.Load(path));
    ASSERT_EQ(read.front.size(), 3u);
    EXPECT_TRUE(read.back.empty());
    EXPECT_EQ(read.name, QStringLiteral("default"));
    EXPECT_EQ(read.width, 50.0);
    EXPECT_EQ(read.height, 30.0);
    // Missing keys give the values of a new item.
    EXPECT_EQ(read.front[0], CardItem());
    EXPECT_EQ(read.front[1].itemCode, 8);
    EXPECT_EQ(read.front[1].y, 0.0);
    EXPECT_EQ(read.front[2].x, 7.5);
    EXPECT_EQ(read.front[2].width, 100);
    EXPECT_EQ(read.front[2].lineHeightScale, 1.0);
    EXPECT_EQ(read.front[2].font, PrintFont::Default(120));
}

TEST(CardTemplateTest, UnreadableFileKeepsTheTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.ini"));
    // A NUL and a 0xfe byte after valid lines make the whole file unreadable, and the
    // card-width=99 that comes before them is not applied.
    WriteAll(path, QByteArray("[Templete]\ncard-width=99\n") + QByteArray("\0\xfe", 2));
    CardTemplate read = CardTemplate::BuiltIn();
    EXPECT_FALSE(read.Load(path));
    EXPECT_EQ(read, CardTemplate::BuiltIn());
}
