#include "platform/Cp932Encoder.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST(TextCodec, ValidUtf8IsWellFormedUtf8AndNothingElse)
{
    struct Case
    {
        QByteArray bytes;
        bool valid;
    };
    const QByteArray ascii(19, 'a'); // runs past the eight-byte steps
    const Case cases[] = {
        {"", true},
        {ascii, true},
        {ascii + "\xC3\xA9" + ascii, true},          // é
        {"\xE5\x95\x8F\xE9\xA1\x8C", true},       // 問題
        {"\xF0\x9F\x98\x80", true},                 // U+1F600
        {"\xF4\x8F\xBF\xBF", true},                 // U+10FFFF
        {"\xEF\xBF\xBE", true},                      // a noncharacter is still a character
        {ascii + "\x80", false},                     // continuation byte without a lead
        {"\xC0\x80", false},                         // overlong NUL
        {"\xC1\xBF", false},
        {"\xE0\x80\xAF", false},                     // overlong "/"
        {"\xF0\x8F\xBF\xBF", false},                 // overlong U+FFFF
        {"\xED\xA0\x80", false},                     // a surrogate
        {"\xF4\x90\x80\x80", false},                 // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {ascii + "\xE5\x95", false},                 // cut off at the end
        {"\xE5\x95" + ascii, false},                 // a character missing its last byte
        {TextCodec::EncodeCp932(kJapanese), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextCodec::IsValidUtf8(c.bytes), c.valid) << c.bytes.toHex().constData();
}

TEST(TextCodec, Cp932ByteWithoutItsCharacterBecomesOneReplacementAndTheNextByteIsReadAgain)
{
    const QString replacement(QChar::ReplacementCharacter);
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"a\x81", QStringLiteral("a") + replacement},          // a lead byte at the end
        {"\x81 b", replacement + QStringLiteral(" b")},         // a lead byte before a byte of no pair
        {"\xA0x", replacement + QStringLiteral("x")},           // no character at all
        {"\xB1\x83\x5C", QStringLiteral("ｱソ")},               // half-width kana, then a pair ending in "\\"
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextCodec::DecodeCp932(c.bytes), c.text) << c.bytes.toHex().constData();
}

// Large files are decoded in pieces of a mebibyte; a character cut by a piece's end must
// come out whole, in every encoding.
TEST(TextCodec, ALargeFileReadsTheSameWhereverItsPiecesEnd)
{
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    const QString character = QStringLiteral("表😀");
    auto largeText = [&](qsizetype prefix) -> QString { return QString(prefix, u'x') + character + QStringLiteral("\n終"); };
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString text;
    };
    QByteArray utf16("\xFF\xFE");
    const QString utf16Text = largeText(kPiece / 2 - 2); // the pair from the piece's last two bytes on
    for (QChar c : utf16Text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    const Case cases[] = {
        {"UTF-8", largeText(kPiece - 1).toUtf8(), largeText(kPiece - 1)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + largeText(kPiece - 5).toUtf8(), largeText(kPiece - 5)},
        {"CP932", TextCodec::EncodeCp932(largeText(kPiece - 1).replace(QStringLiteral("😀"), QString())),
         largeText(kPiece - 1).replace(QStringLiteral("😀"), QString())},
        {"UTF-16", utf16, utf16Text},
    };
    for (const Case &c : cases) {
        std::vector<qint64> reports;
        qint64 reportedTotal = 0;
        const std::optional<QString> text = TextCodec::DecodeTextFile(c.bytes, [&](qint64 done, qint64 total) {
            reports.push_back(done);
            reportedTotal = total;
            return true;
        });
        ASSERT_TRUE(text.has_value()) << c.what;
        EXPECT_TRUE(*text == c.text) << c.what;
        EXPECT_TRUE(TextCodec::DecodeTextFile(c.bytes) == c.text) << c.what;
        ASSERT_GE(reports.size(), 2u) << c.what;
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end())) << c.what;
        EXPECT_LE(reports.back(), reportedTotal) << c.what;
    }
}

TEST(TextCodec, ADecodeAskedToStopGivesNothing)
{
    const QByteArray bytes = TextCodec::EncodeCp932(QString(3 << 20, u'表'));
    int reports = 0;
    const std::optional<QString> text = TextCodec::DecodeTextFile(bytes, [&](qint64, qint64) { return ++reports < 3; });
    EXPECT_FALSE(text.has_value());
    EXPECT_EQ(reports, 3);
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
