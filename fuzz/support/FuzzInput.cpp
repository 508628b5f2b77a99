/*
 * Reads the input front to back through position_, which never passes size_.
 */
#include "fuzz/support/FuzzInput.h"

#include <algorithm>

quint8 FuzzInput::Byte()
{
    if (position_ >= size_)
        return 0;
    return quint8(data_[position_++]);
}

QByteArray FuzzInput::Bytes(size_t count)
{
    // For example, 10 bytes left and a count of 300 give 10.
    const size_t length = std::min(count, size_ - position_);
    QByteArray bytes(data_ + position_, qsizetype(length));
    position_ += length;
    return bytes;
}

QByteArray FuzzInput::Part()
{
    // At the end Byte gives 0, so the part is empty.
    return Bytes(Byte());
}

QByteArray FuzzInput::Rest()
{
    QByteArray rest(data_ + position_, qsizetype(size_ - position_));
    position_ = size_;
    return rest;
}
