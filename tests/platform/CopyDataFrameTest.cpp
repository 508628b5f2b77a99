/*
 * Checks the framing of a message as a little-endian 32-bit code, a 32-bit byte count and UTF-16LE
 * text with its closing NUL, and the reader that cuts such frames out of a byte stream. Utf16Le
 * and RawFrame build the expected bytes by hand. RawFrame takes any count, even one that disagrees
 * with its data, so frames Encode would never make can be fed in. The reader keeps what Append
 * gives it across calls, and Next reports a whole message, NeedMore or Refused.
 */
#include "platform/CopyDataFrame.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Each UTF-16 code unit becomes two little-endian bytes with no terminator, so "ab" gives 61 00 62
// 00.
QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

// The code sits at offset 0 and byteCount at offset 4, and byteCount is never checked against
// data.size().
QByteArray RawFrame(quint32 code, const QByteArray &data, quint32 byteCount)
{
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(code, frame.data());
    qToLittleEndian<quint32>(byteCount, frame.data() + 4);
    return frame + data;
}

TEST(CopyDataFrameTest, EncodesCodeCountAndTextWithItsNul)
{
    const QByteArray frame = CopyDataFrame::Encode(102, QStringLiteral("409,日本"));
    // "409,日本" is six UTF-16 units plus the NUL, so 7 * 2 = 14 payload bytes follow the 8-byte
    // header.
    ASSERT_EQ(frame.size(), 8 + 7 * 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(frame.constData()), 102u);
    EXPECT_EQ(qFromLittleEndian<quint32>(frame.constData() + 4), 14u);
    EXPECT_EQ(frame.mid(8, 12), Utf16Le(QStringLiteral("409,日本")));
    EXPECT_EQ(frame.right(2), QByteArray(2, '\0'));
    // The empty text still travels as its NUL: the message carries data.
    EXPECT_EQ(qFromLittleEndian<quint32>(CopyDataFrame::Encode(7, QString()).constData() + 4), 2u);
}

TEST(CopyDataFrameTest, TextEndsAtTheFirstNulOrAtHalfTheByteCount)
{
    struct Case
    {
        QByteArray data;
        QString text;
    };
    // A NUL in the middle cuts off "cd", text with no NUL is read whole, a trailing odd byte is
    // dropped, and a lone NUL or no data both give empty text.
    const Case cases[] = {
        { Utf16Le(QStringLiteral("ab")) + QByteArray(2, '\0') + Utf16Le(QStringLiteral("cd")), QStringLiteral("ab") },
        { Utf16Le(QStringLiteral("abc")), QStringLiteral("abc") },              // no NUL at all
        { Utf16Le(QStringLiteral("ab")) + QByteArray(1, 'x'), QStringLiteral("ab") }, // odd count
        { QByteArray(2, '\0'), QString() },
        { QByteArray(), QString() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CopyDataFrame::DecodeText(c.data), c.text) << c.data.toHex().constData();
}

TEST(CopyDataFrameTest, ReaderSplitsAStreamIntoMessages)
{
    CopyDataFrameReader reader;
    // The frames take 10, 8 and 20 bytes, so the 38-byte stream arrives as seven 5-byte pieces and
    // a final 3.
    const QByteArray stream = CopyDataFrame::Encode(3, QString()) + RawFrame(42, QByteArray(), 0)
        + CopyDataFrame::Encode(0, QStringLiteral("Hello"));
    CopyDataMessage message;
    // Bytes arrive in pieces that cut through headers and texts.
    for (int at = 0; at < stream.size(); at += 5)
        reader.Append(stream.mid(at, 5));
    ASSERT_EQ(reader.Next(&message), CopyDataFrameReader::Status::Message);
    EXPECT_EQ(message.code, 3u);
    // HasData tells this count-2 frame apart from the count-0 frame below, though both texts are
    // empty.
    EXPECT_TRUE(message.HasData());
    EXPECT_TRUE(message.text.isEmpty());
    ASSERT_EQ(reader.Next(&message), CopyDataFrameReader::Status::Message);
    EXPECT_EQ(message.code, 42u);
    EXPECT_FALSE(message.HasData());
    ASSERT_EQ(reader.Next(&message), CopyDataFrameReader::Status::Message);
    EXPECT_EQ(message.text, QStringLiteral("Hello"));
    EXPECT_EQ(reader.Next(&message), CopyDataFrameReader::Status::NeedMore);
}

TEST(CopyDataFrameTest, ReaderRefusesAnOversizedFrameForGood)
{
    CopyDataFrameReader reader;
    // Only a header is sent, because the count alone, one above kMaxByteCount, is enough to
    // refuse.
    reader.Append(RawFrame(0, QByteArray(), CopyDataFrame::kMaxByteCount + 1));
    CopyDataMessage message;
    EXPECT_EQ(reader.Next(&message), CopyDataFrameReader::Status::Refused);
    // A well-formed frame appended after the refusal is still not read.
    reader.Append(CopyDataFrame::Encode(0, QStringLiteral("late")));
    EXPECT_EQ(reader.Next(&message), CopyDataFrameReader::Status::Refused);
}

} // namespace
