/*
 * Checks that TextLineReader turns UTF-16LE bytes, UTF-8 bytes and CP932 bytes into the same
 * lines, with or without a byte-order mark. Both "\r\n" and "\n" end a line, and an empty line
 * between them is kept as an empty string. Helpers build UTF-16LE bytes by hand and drain a reader
 * into a vector. Further tests cover a long line read in pieces, and opening a real file and a
 * missing one.
 */
#include "platform/TextLineReader.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes each UTF-16 code unit low byte first, so 'a' (0x0061) becomes 61 00. With bom set, FF FE
// goes in front.
QByteArray Utf16Le(const QString &text, bool bom)
{
    QByteArray bytes;
    if (bom)
        bytes.append("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Reads until ReadLineW returns no value, passing the same count on every call.
std::vector<QString> AllLines(TextLineReader &reader, int count = 1024)
{
    std::vector<QString> lines;
    while (std::optional<QString> line = reader.ReadLineW(count))
        lines.push_back(*line);
    return lines;
}

const QString kText = QStringLiteral("ʌ\r\næ\n\nsymbol ソ表");
const std::vector<QString> kLines = {QStringLiteral("ʌ"), QStringLiteral("æ"), QString(), QStringLiteral("symbol ソ表")};

TEST(TextLineReader, ReadsEachEncodingLineByLine)
{
    using Encoding = TextLineReader::Encoding;
    // The last case hands UTF-16LE with a mark to a TextFile reader, so the mark alone must switch
    // it to UTF-16.
    const std::pair<QByteArray, Encoding> cases[] = {
        {Utf16Le(kText, false), Encoding::Utf16Le},
        {Utf16Le(kText, true), Encoding::Utf16Le},
        {kText.toUtf8(), Encoding::TextFile},
        {QByteArray("\xEF\xBB\xBF") + kText.toUtf8(), Encoding::TextFile},
        {Utf16Le(kText, true), Encoding::TextFile},
    };
    for (const auto &[bytes, encoding] : cases) {
        TextLineReader reader;
        reader.SetBytes(bytes, encoding);
        EXPECT_EQ(AllLines(reader), kLines) << bytes.toHex().constData();
    }

    // Text made on Japanese Windows without a byte-order mark.
    const QString japanese = QStringLiteral("日本語\r\n表示");
    TextLineReader cp932;
    // No byte-order mark here, so TextFile must still recognise CP932 bytes.
    cp932.SetBytes(TextCodec::EncodeCp932(japanese), Encoding::TextFile);
    EXPECT_EQ(AllLines(cp932), (std::vector<QString>{QStringLiteral("日本語"), QStringLiteral("表示")}));
}

TEST(TextLineReader, ALongLineComesInPiecesOfCountMinusOne)
{
    TextLineReader reader;
    reader.SetBytes(QByteArray("abcdefg\nh\n"), TextLineReader::Encoding::TextFile);
    // With count 4, each piece holds at most three characters: "abcdefg" gives "abc", "def", "g",
    // and the "\n" closes "g" before "h" is read.
    EXPECT_EQ(AllLines(reader, 4), (std::vector<QString>{QStringLiteral("abc"), QStringLiteral("def"),
                                                         QStringLiteral("g"), QStringLiteral("h")}));
}

TEST(TextLineReader, OpensFilesAndReportsMissingOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ipamap.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Utf16Le(kText, true));
    file.close();

    TextLineReader reader;
    ASSERT_TRUE(reader.Open(path, TextLineReader::Encoding::Utf16Le));
    EXPECT_EQ(AllLines(reader), kLines);
    // Once the file is used up, further reads keep returning no value.
    EXPECT_FALSE(reader.ReadLineW(1024).has_value());

    EXPECT_FALSE(reader.Open(dir.filePath(QStringLiteral("missing.txt")), TextLineReader::Encoding::Utf16Le));
    // A failed Open leaves nothing to read, even though this reader had a file open before.
    EXPECT_FALSE(reader.ReadLineW(1024).has_value());
}

} // namespace
