#pragma once

#include <QByteArray>
#include <QStringView>

// Encodes text to CP932 (the Japanese Windows code page) piece by piece through one
// converter, for a writer that encodes a file line by line: opening a converter costs more
// than encoding a line. ASCII is the same in CP932 and is copied as it is. A character
// CP932 cannot hold (a lone surrogate included) becomes one "?".
class Cp932Encoder
{
public:
    Cp932Encoder();
    ~Cp932Encoder();
    Cp932Encoder(const Cp932Encoder &) = delete;
    Cp932Encoder &operator=(const Cp932Encoder &) = delete;

    // Appends the bytes of text to out; false when some character became "?".
    bool Append(QStringView text, QByteArray &out);

private:
    bool AppendConverted(QStringView run, QByteArray &out);

    void *converter_;
};
