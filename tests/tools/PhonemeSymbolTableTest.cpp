/*
 * Tests PhonemeSymbolTable, which loads a UTF-16 little-endian text file in which line N is the
 * symbol for code N. Each Write overwrites ipamap.txt in a temporary folder. The same table is
 * then loaded from it, so a later Load replaces what an earlier one held.
 */
#include "tools/PhonemeSymbolTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes each UTF-16 unit low byte first, with no byte-order mark.
QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

class PhonemeSymbolTableTest : public ::testing::Test
{
protected:
    QString Write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("ipamap.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    PhonemeSymbolTable table;
};

TEST_F(PhonemeSymbolTableTest, LineNIsTheSymbolOfCodeN)
{
    // LF and CRLF endings, an empty line, a last line without an ending.
    const QString text = QStringLiteral("\u0251\r\n\u02c8\u0251\n\n \r\nb");
    // FF FE is the little-endian byte-order mark. The file must load the same with or without it.
    const QByteArray withMark = QByteArray("\xFF\xFE") + Utf16Le(text);
    for (const QByteArray &bytes : {Utf16Le(text), withMark}) {
        ASSERT_TRUE(table.Load(Write(bytes)));
        EXPECT_EQ(table.Symbols(),
                  (QStringList{QStringLiteral("\u0251"), QStringLiteral("\u02c8\u0251"), QString(),
                               QStringLiteral(" "), QStringLiteral("b")}));
        // There are five lines, numbered 0 to 4, so codes 5 and 200 are skipped. Code 2 is the
        // empty line and adds nothing. The result is "b" + "ˈɑ" + " " + "ɑ".
        EXPECT_EQ(table.SymbolText({4, 1, 3, 0, 2, 5, 200}), QStringLiteral("b\u02c8\u0251 \u0251"))
            << "codes without a line are skipped";
    }
}

TEST_F(PhonemeSymbolTableTest, OverlongLineIsCutWithoutShiftingTheLinesAfterIt)
{
    // The line is cut to kMaxLineLength characters and still counts as one line, so "c" stays at
    // index 2.
    const QString longLine(PhonemeSymbolTable::kMaxLineLength + 10, QLatin1Char('x'));
    ASSERT_TRUE(table.Load(Write(Utf16Le(QStringLiteral("a\n") + longLine + QStringLiteral("\nc\n")))));
    ASSERT_EQ(table.Symbols().size(), 3);
    EXPECT_EQ(table.Symbols().at(1).size(), PhonemeSymbolTable::kMaxLineLength);
    EXPECT_EQ(table.Symbols().at(2), QStringLiteral("c"));
}

TEST_F(PhonemeSymbolTableTest, MissingFileLeavesTheTableEmpty)
{
    ASSERT_TRUE(table.Load(Write(Utf16Le(QStringLiteral("a\n")))));
    // A failed Load also clears the symbols from the earlier successful load.
    EXPECT_FALSE(table.Load(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(table.Symbols().isEmpty());
    EXPECT_EQ(table.SymbolText({0}), QString());
}

} // namespace
