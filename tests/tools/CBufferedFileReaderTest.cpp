/*
 * Tests of CBufferedFileReader over an in-memory 64-byte file, read through an 8-byte buffer. Each
 * byte of the file equals its position. The tests check that mixed request sizes return every byte
 * in order, that a request for more than is left returns zero items, and that a request whose size
 * times count overflows returns zero.
 */
#include "tools/CBufferedFileReader.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray Source()
{
    QByteArray bytes;
    for (int i = 0; i < 64; ++i)
        bytes.append(char(i));
    return bytes;
}

// Reads of every kind in one pass over a 64-byte file through an 8-byte buffer: served from
// the buffer, after moving the rest to the front and refilling, and larger than the buffer.
TEST(CBufferedFileReader, ReadsEveryByteInOrderWhateverTheRequestSizes)
{
    QByteArray source = Source();
    QBuffer file(&source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CBufferedFileReader reader(&file, 8);

    // The requests total exactly 64 bytes: 3 + 3 + 4 + 0 + 20 + 8 + 5 + 1 + 12 + 8. The {1, 0}
    // request asks for nothing and must return 0.
    const struct
    {
        std::size_t size;
        std::size_t count;
    } reads[] = {{1, 3}, {3, 1}, {4, 1}, {1, 0}, {2, 10}, {8, 1}, {5, 1}, {1, 1}, {4, 3}, {8, 1}};
    qsizetype position = 0;
    for (const auto &r : reads) {
        // Filled with 0xFF, a value the source never holds, so a byte the reader leaves unwritten
        // cannot match the source by chance.
        QByteArray got(qsizetype(r.size * r.count), '\xFF');
        ASSERT_EQ(reader.Read(got.data(), r.size, r.count), r.count) << "at " << position;
        EXPECT_EQ(got, source.mid(position, got.size())) << "at " << position;
        position += got.size();
    }
    EXPECT_EQ(position, source.size());
}

TEST(CBufferedFileReader, ReadPastTheEndGivesZero)
{
    QByteArray source = Source();
    for (std::size_t request : {std::size_t(3), std::size_t(20)}) {
        QBuffer file(&source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CBufferedFileReader reader(&file, 8);
        // After 62 bytes, 2 are left: both a 3-item and a 20-item request of 1-byte items must
        // return 0, not the 2 items that remain.
        QByteArray head(62, '\0');
        ASSERT_EQ(reader.Read(head.data(), 62, 1), 1u);
        QByteArray tail(qsizetype(request), '\0');
        EXPECT_EQ(reader.Read(tail.data(), 1, request), 0u) << request << " bytes with 2 left";
    }
}

TEST(CBufferedFileReader, OverflowingRequestGivesZero)
{
    QByteArray source = Source();
    QBuffer file(&source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CBufferedFileReader reader(&file, 8);
    char byte = 0;
    // 2^40 times 2^40 is 2^80 bytes, which no 64-bit size_t can hold.
    EXPECT_EQ(reader.Read(&byte, std::size_t(1) << 40, std::size_t(1) << 40), 0u);
}

} // namespace
