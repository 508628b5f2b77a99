#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Splits one fuzz input into the parts a target needs. Small parts come first, each a length
// byte and that many bytes; what follows is the file or stream under test. An input that
// ends early gives empty parts, so every input is a valid one.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : data_(reinterpret_cast<const char *>(data)), size_(size)
    {
    }

    // One byte, 0 once the input is used up.
    quint8 Byte();
    // A part of at most 255 bytes.
    QByteArray Part();
    // The next count bytes, fewer when the input ends first.
    QByteArray Bytes(size_t count);
    // A part read as UTF-8 (bytes that are not become U+FFFD, so the text is always valid).
    QString Text() { return QString::fromUtf8(Part()); }
    // Everything not taken yet.
    QByteArray Rest();

private:
    const char *data_;
    size_t size_;
    size_t position_ = 0;
};
