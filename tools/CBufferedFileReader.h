#pragma once

#include <QByteArray>

#include <cstddef>

class QIODevice;

// Reads an open file through a buffer of its own, so that a file of many small records
// (the pronouncing dictionary's index) is read in large blocks. The file stays owned by
// the caller and must outlive the reader.
class CBufferedFileReader
{
public:
    CBufferedFileReader(QIODevice *file, qsizetype bufferSize);

    // Copies size x count bytes to destination and returns count. Returns 0, with the
    // destination undefined, when the file fails or ends before all of them were read:
    // a record cut short must never be taken for a whole one.
    std::size_t Read(void *destination, std::size_t size, std::size_t count);

private:
    bool ReadStraight(char *destination, qint64 length);
    void Refill();

    QIODevice *file_;
    QByteArray buffer_;
    qsizetype unread_ = 0;
    qsizetype position_ = 0;
};
