#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

const QString kJapanese = QStringLiteral("問題集の選択ソ表");

TEST(TextCodec, DecodesEveryAcceptedFormOfOneText)
{
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : kJapanese) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    const QByteArray cases[] = {
        kJapanese.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + kJapanese.toUtf8(),
        utf16le,
        TextCodec::EncodeCp932(kJapanese),
    };
    for (const QByteArray &bytes : cases)
        EXPECT_EQ(TextCodec::DecodeTextFile(bytes), kJapanese) << bytes.toHex().constData();
}

TEST(TextCodec, Cp932RoundTripsIncludingCharactersWhoseSecondByteIsBackslash)
{
    // "ソ" and "表" end in 0x5C in CP932: a conversion that treats bytes as ASCII breaks them.
    bool lossless = false;
    QByteArray bytes = TextCodec::EncodeCp932(kJapanese, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_TRUE(bytes.contains('\\'));
    EXPECT_EQ(TextCodec::DecodeCp932(bytes), kJapanese);
}

TEST(TextCodec, CharacterOutsideCp932IsReplacedAndReported)
{
    bool lossless = true;
    QByteArray bytes = TextCodec::EncodeCp932(QStringLiteral("a😀b"), &lossless);
    EXPECT_FALSE(lossless);
    EXPECT_EQ(bytes, QByteArray("a?b"));
}

TEST(TextCodec, InvalidCp932ByteDoesNotLoseTheRest)
{
    QByteArray bytes = QByteArray("ab\x80") + TextCodec::EncodeCp932(QStringLiteral("表"));
    QString text = TextCodec::DecodeCp932(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("表")));
}

} // namespace
