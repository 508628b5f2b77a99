#include "tools/CBufferedFileReader.h"

#include <QIODevice>

#include <cstring>
#include <limits>

CBufferedFileReader::CBufferedFileReader(QIODevice *file, qsizetype bufferSize)
    : file_(file), buffer_(bufferSize, Qt::Uninitialized)
{
}

std::size_t CBufferedFileReader::Read(void *destination, std::size_t size, std::size_t count)
{
    if (size != 0 && count > std::size_t(std::numeric_limits<qint64>::max()) / size)
        return 0;
    const qint64 total = qint64(size * count);
    if (total == 0)
        return count;
    char *out = static_cast<char *>(destination);

    if (total <= unread_) {
        std::memcpy(out, buffer_.constData() + position_, std::size_t(total));
        position_ += total;
        unread_ -= total;
        return count;
    }

    if (total > buffer_.size()) {
        // Larger than the whole buffer: what is buffered, then the rest straight from the file.
        const qint64 buffered = unread_;
        std::memcpy(out, buffer_.constData() + position_, std::size_t(buffered));
        position_ = 0;
        unread_ = 0;
        return ReadStraight(out + buffered, total - buffered) ? count : 0;
    }

    Refill();
    if (total > unread_)
        return 0;
    std::memcpy(out, buffer_.constData() + position_, std::size_t(total));
    position_ += total;
    unread_ -= total;
    return count;
}

bool CBufferedFileReader::ReadStraight(char *destination, qint64 length)
{
    while (length > 0) {
        const qint64 got = file_->read(destination, length);
        if (got <= 0)
            return false;
        destination += got;
        length -= got;
    }
    return true;
}

// Moves the unread bytes to the front and fills the rest of the buffer from the file, as
// far as the file goes.
void CBufferedFileReader::Refill()
{
    std::memmove(buffer_.data(), buffer_.constData() + position_, std::size_t(unread_));
    position_ = 0;
    while (unread_ < buffer_.size()) {
        const qint64 got = file_->read(buffer_.data() + unread_, buffer_.size() - unread_);
        if (got <= 0)
            break;
        unread_ += got;
    }
}
