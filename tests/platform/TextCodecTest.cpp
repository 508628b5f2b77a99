#include "platform/Cp932Encoder.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(TextCodec, Cp932GivesOneQuestionMarkPerCharacterItCannotHoldHalfPairsIncluded)
{
    struct Case
    {
        std::u16string text;
        QByteArray bytes;
    };
    const QByteArray hyo = TextCodec::EncodeCp932(QStringLiteral("表"));
    const Case cases[] = {
        {u"a\u00e9b", "a?b"},
        {u"\U0001F600\U0001F600", "??"},        // each pair one character
        {std::u16string(u"x") + char16_t(0xD800) + u"y", "x?y"},
        {std::u16string(u"x") + char16_t(0xDC00) + u"y", "x?y"},
        {std::u16string(u"x") + char16_t(0xD83D), "x?"}, // cut at the end
        {std::u16string(1, char16_t(0xD800)) + u"表", "?" + hyo},
        {u"\\~\t\x7f", "\\~\t\x7f"},           // ASCII as it is, backslash and tilde too
    };
    for (const Case &c : cases) {
        bool lossless = true;
        const QString text = QString::fromStdU16String(c.text);
        EXPECT_EQ(TextCodec::EncodeCp932(text, &lossless), c.bytes) << c.bytes.toHex().constData();
        EXPECT_EQ(lossless, c.bytes.count('?') == 0) << c.bytes.toHex().constData();
    }
    // A writer's encoder goes on after a loss.
    Cp932Encoder encoder;
    QByteArray out;
    EXPECT_FALSE(encoder.Append(u"\U0001F600", out));
    EXPECT_TRUE(encoder.Append(u"表a", out));
    EXPECT_EQ(out, "?" + hyo + "a");
}

TEST(TextCodec, InvalidCp932ByteDoesNotLoseTheRest)
{
    QByteArray bytes = QByteArray("ab\x80") + TextCodec::EncodeCp932(QStringLiteral("表"));
    QString text = TextCodec::DecodeCp932(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("表")));
}

// The encoder's word that a character is kept must be what a CP932 reader finds: over
// every character of the basic plane, kept exactly when it decodes back to itself.
TEST(TextCodec, EncoderSaysKeptExactlyWhenTheCharacterReadsBack)
{
    QString notKept;
    Cp932Encoder all;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString text{QChar(char16_t(c))};
        QByteArray bytes;
        const bool kept = all.Append(text, bytes);
        const bool readsBack = TextCodec::DecodeCp932(bytes) == text;
        EXPECT_EQ(kept, readsBack) << std::hex << unsigned(c);
        if (!kept && bytes != "?") {
            notKept += text;
            Cp932Encoder one;
            QByteArray again;
            one.Append(text, again);
            ASSERT_EQ(one.Replacements().size(), 1);
            EXPECT_EQ(one.Replacements()[0].to, TextCodec::DecodeCp932(again));
        }
    }
    EXPECT_EQ(notKept, QStringLiteral("¢£¥¬—‖‾−〜"));

    // Each character is named once, up to the limit.
    Cp932Encoder encoder;
    QByteArray out;
    EXPECT_FALSE(encoder.Append(u"é〜é\U0001F600〜", out));
    const QList<Cp932Encoder::Replacement> named = encoder.Replacements();
    EXPECT_EQ(named.size(), 3);
    for (const Cp932Encoder::Replacement &expected :
         {Cp932Encoder::Replacement{QStringLiteral("é"), QStringLiteral("?")},
          Cp932Encoder::Replacement{QStringLiteral("〜"), QStringLiteral("～")},
          Cp932Encoder::Replacement{QStringLiteral("\U0001F600"), QStringLiteral("?")}})
        EXPECT_TRUE(named.contains(expected)) << expected.from.toStdString();
    EXPECT_FALSE(encoder.MoreNotNamed());
    for (char16_t c = u'à'; c < u'à' + Cp932Encoder::kMaxNamed; ++c)
        encoder.Append(QStringView(&c, 1), out);
    EXPECT_EQ(encoder.Replacements().size(), Cp932Encoder::kMaxNamed);
    EXPECT_TRUE(encoder.MoreNotNamed());
}

} // namespace
