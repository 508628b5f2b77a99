/*
 * Tests PrintTemplate::LoadSaveTemplate, whose bool chooses between writing (true) and reading
 * (false), and PrintFont's pixel height and scaling. ChangedTemplate sets fields away from their
 * defaults, so that a round trip covers text with spaces, flags, font styles and colours, a
 * fractional line height and a footer band. The tests check the key order and quoting of the
 * written file and that the installed default matches the built-in one. They also cover defaults
 * for missing card numbers, a failed read resetting the whole template, and C-locale number
 * formatting under a German locale.
 */
#include "print/PrintTemplate.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

PrintTemplate ChangedTemplate()
{
    PrintTemplate t;
    t.name = QStringLiteral("  練習用 ");
    // The brace list fills strings[3] in member order; the font fields set after it change only
    // that copy.
    t.strings[3] = {QStringLiteral(" 氏名：  "), true, PrintFont::Default(140), 120, 15};
    t.strings[3].font.weight = PrintFont::kBold;
    t.strings[3].font.color = 0x0000FF;
    t.strings[3].font.strikeOut = true;
    t.cardStartX = 12;
    t.cardStartY = 30;
    t.cardWidth = 180;
    t.cardGap = 4;
    t.cardBorder = true;
    // The 1.5 in this list is the line height scale, which the first test reads back.
    t.regions[2] = {2, QStringLiteral("%q1 / %a1 "), true, PrintFont::Default(90), 20, 8, true, 1.5, 60};
    t.regions[2].font.italic = true;
    t.regions[2].font.faceName = QStringLiteral("MS UI Gothic");
    t.bands[PrintTemplate::RightFooter] = QStringLiteral(" %D ");
    t.bandFont.size = 100;
    return t;
}

} // namespace

TEST(PrintTemplateTest, SavedTemplateReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    PrintTemplate saved = ChangedTemplate();
    // Writing goes through the same call as reading; with true, this object's values are written
    // to the path.
    ASSERT_TRUE(saved.LoadSaveTemplate(path, true));

    PrintTemplate read;
    ASSERT_TRUE(read.LoadSaveTemplate(path, false));
    EXPECT_EQ(read, saved);
    EXPECT_EQ(read.name, QStringLiteral("  練習用 "));
    EXPECT_EQ(read.regions[2].lineHeightScale, 1.5);

    // Keys in the order of the file format, strings quoted, the point as "(x,y)".
    const QString text = QString::fromUtf8(ReadAll(path));
    // The expected start of the file shows strings[0]'s defaults: the text "暗記シート", shown,
    // position (10,10) and font height 120.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Templete]\nTempleteName=\"  練習用 \"\nstr00_str=\"暗記シート\"\n"
                                               "str00_showflag=1\nstr00_point=(10,10)\nstr00_font_height=120\n")))
        << text.left(200).toStdString();
    // Every string key is written before the card keys.
    EXPECT_LT(text.indexOf(QStringLiteral("str09_font_color=")), text.indexOf(QStringLiteral("card_start_x=12")));
    // Within region00, the line height scale comes before the font height, and the width key ends
    // the region before region01 starts.
    EXPECT_LT(text.indexOf(QStringLiteral("region00_lineheightscale=1.000000\nregion00_font_height=110")),
              text.indexOf(QStringLiteral("region00_width=90\nregion01_str=")));
    EXPECT_TRUE(text.contains(QStringLiteral("margin_rightfooter=\" %D \"\nmargin_font_height=100")));
}

TEST(PrintTemplateTest, InstalledDefaultIsTheBuiltInDefaultAsTheEditorSavesIt)
{
    const QString installed = qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/print-config/default.ini");
    PrintTemplate read;
    // Clearing the name makes the equality show that the name comes from the file and is not kept
    // from the default.
    read.name.clear();
    ASSERT_TRUE(read.LoadSaveTemplate(installed, false));
    EXPECT_EQ(read, PrintTemplate());

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("default.ini"));
    ASSERT_TRUE(PrintTemplate().LoadSaveTemplate(saved, true));
    EXPECT_EQ(ReadAll(installed), ReadAll(saved));
}

TEST(PrintTemplateTest, MissingKeysReadEmptyButCardNumbersTakeDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    // The point uses a semicolon, so it does not match the expected "(x,y)" form; of region00,
    // only showflag is present.
    WriteAll(path, "[Templete]\nTempleteName=\"x\"\nstr00_point=(5;7)\nregion00_showflag=1\n");

    PrintTemplate read;
    ASSERT_TRUE(read.LoadSaveTemplate(path, false));
    // Card numbers fall back to 10, 10, 150 and 2 when their keys are missing. String and region
    // fields read as empty, false or 0, so the line height scale is 0 here, not 1.
    EXPECT_EQ(read.cardStartX, 10);
    EXPECT_EQ(read.cardStartY, 10);
    EXPECT_EQ(read.cardWidth, 150);
    EXPECT_EQ(read.cardGap, 2);
    EXPECT_EQ(read.strings[0].text, QString());
    EXPECT_FALSE(read.strings[0].shown);
    // A point that does not read as "(%d,%d)" leaves the position as it was.
    EXPECT_EQ(read.strings[0].x, 10);
    EXPECT_EQ(read.strings[0].y, 10);
    EXPECT_TRUE(read.regions[0].shown);
    EXPECT_EQ(read.regions[0].lineHeightScale, 0.0);
    EXPECT_EQ(read.regions[0].width, 0);
    EXPECT_EQ(read.regions[0].font.size, 0);
}

TEST(PrintTemplateTest, UnreadableFileGivesTheDefaultsNotAHalfReadTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    // Two NULs and a 0xff byte after valid lines make the file unreadable.
    WriteAll(path, QByteArray("[Templete]\nTempleteName=\"broken\"\ncard_w=99\n") + QByteArray("\0\0\xff", 3));

    // Starting from ChangedTemplate lets the equality tell a reset to defaults apart from kept
    // values.
    PrintTemplate read = ChangedTemplate();
    EXPECT_FALSE(read.LoadSaveTemplate(path, false));
    EXPECT_EQ(read, PrintTemplate());
    // And it is never written over.
    EXPECT_FALSE(read.LoadSaveTemplate(path, true));
}

TEST(PrintTemplateTest, NumbersAreWrittenAndReadInTheCLocaleUnderAGermanLocale)
{
    // The current locale is saved so that it can be restored before any assertion can end the test
    // early.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/setup makes one)";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    PrintTemplate saved;
    saved.regions[0].lineHeightScale = 1.1;
    const bool written = saved.LoadSaveTemplate(path, true);
    PrintTemplate read;
    const bool readBack = read.LoadSaveTemplate(path, false);

    // Both locales are restored before the ASSERTs, because a failing ASSERT returns and would
    // leave the German locale for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(written);
    ASSERT_TRUE(readBack);
    // Under a German locale, 1.1 would usually be formatted as "1,1"; the file must hold the point
    // form.
    EXPECT_TRUE(ReadAll(path).contains("region00_lineheightscale=1.100000\n"));
    EXPECT_DOUBLE_EQ(read.regions[0].lineHeightScale, 1.1);
}

TEST(PrintTemplateTest, FontHeightTakesWholePointsFirst)
{
    EXPECT_EQ(PrintFont::Default(110).PixelHeight(), 15); // 11 pt: 14.67 rounded
    EXPECT_EQ(PrintFont::Default(125).PixelHeight(), 16); // 12 pt, the half point dropped
    EXPECT_EQ(PrintFont::Default(0).PixelHeight(), 0);
    // A zero size gives a zero height. Scaling keeps the size at 1 or more: 110 × 0.001 is 0.11,
    // yet the size comes out as 1.
    EXPECT_EQ(PrintFont::Default(110).Scaled(0.001).size, 1);
}
