/*
 * Encode writes one frame into a zeroed array; CopyDataFrameReader buffers incoming bytes and cuts
 * whole frames off its front, decoding each frame's data with DecodeText.
 */
#include "platform/CopyDataFrame.h"

#include <QtEndian>

QByteArray CopyDataFrame::Encode(quint32 code, const QString &text)
{
    // One extra unit for the NUL: "ab" gives 3 units, a byte count of 6 and a 14-byte frame.
    const qsizetype characters = text.size() + 1;
    QByteArray frame(kHeaderSize + characters * 2, '\0');
    char *out = frame.data();
    qToLittleEndian<quint32>(code, out);
    qToLittleEndian<quint32>(quint32(characters * 2), out + 4);
    char *data = out + kHeaderSize;
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), data + i * 2);
    // The terminating NUL is already there: the array was made all zero.
    return frame;
}

QString CopyDataFrame::DecodeText(const QByteArray &data)
{
    // Rounds down, so 5 bytes give 2 units and the odd byte is dropped.
    const qsizetype characters = data.size() / 2;
    QString text;
    text.reserve(characters);
    for (qsizetype i = 0; i < characters; ++i) {
        const quint16 unit = qFromLittleEndian<quint16>(data.constData() + i * 2);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

void CopyDataFrameReader::Append(const QByteArray &bytes)
{
    if (!m_refused)
        m_buffer.append(bytes);
}

CopyDataFrameReader::Status CopyDataFrameReader::Next(CopyDataMessage *message)
{
    if (m_refused)
        return Status::Refused;
    // The byte count is checked before waiting for the body, so an oversized frame is refused as
    // soon as its header is in.
    if (m_buffer.size() < CopyDataFrame::kHeaderSize)
        return Status::NeedMore;
    const quint32 code = qFromLittleEndian<quint32>(m_buffer.constData());
    const quint32 byteCount = qFromLittleEndian<quint32>(m_buffer.constData() + 4);
    if (byteCount > CopyDataFrame::kMaxByteCount) {
        m_refused = true;
        // Once refused, Append drops all further bytes and every later Next returns Refused.
        m_buffer.clear();
        return Status::Refused;
    }
    const qsizetype frameSize = CopyDataFrame::kHeaderSize + qsizetype(byteCount);
    if (m_buffer.size() < frameSize)
        return Status::NeedMore;
    message->code = code;
    message->byteCount = byteCount;
    message->text = CopyDataFrame::DecodeText(m_buffer.mid(CopyDataFrame::kHeaderSize, byteCount));
    m_buffer.remove(0, frameSize);
    return Status::Message;
}
