#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One request message between the programs: a code and an optional UTF-16 text. On the wire
// a frame is the code (u32), the byte count of the data (u32) and the data itself, the text
// in UTF-16LE with its terminating NUL, all little-endian. A byte count of 0 means the
// message carried no data at all, which receivers tell apart from an empty text.
struct CopyDataMessage
{
    quint32 code = 0;
    quint32 byteCount = 0;
    QString text;

    bool HasData() const { return byteCount > 0; }
};

class CopyDataFrame
{
public:
    static constexpr int kHeaderSize = 8;
    // Texts of the programs are at most a few thousand characters; anything near this is
    // not ours, and a peer must not make the receiver hold unbounded memory.
    static constexpr quint32 kMaxByteCount = 256 * 1024;
    // The one byte a receiver answers a frame with once it has queued the message.
    static constexpr char kAcknowledgement = 1;

    static QByteArray Encode(quint32 code, const QString &text);
    // The text of a frame's data: the characters before the first NUL, never more than
    // half the byte count (a trailing odd byte is no character).
    static QString DecodeText(const QByteArray &data);
};

// Splits a byte stream into messages. A frame announcing more than kMaxByteCount bytes
// makes the reader refuse the stream: nothing after it can be trusted to be in step.
class CopyDataFrameReader
{
public:
    enum class Status { NeedMore, Message, Refused };

    void Append(const QByteArray &bytes);
    Status Next(CopyDataMessage *message);

private:
    QByteArray m_buffer;
    bool m_refused = false;
};
