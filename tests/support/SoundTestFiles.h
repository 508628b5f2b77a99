#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Small sound files made on the spot for the playback tests.
namespace SoundTestFiles {

inline void AppendLe32(QByteArray &bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

inline void AppendLe16(QByteArray &bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

// 16-bit mono PCM silence, 8000 samples a second.
inline QByteArray SilentWav(int milliseconds)
{
    constexpr quint32 rate = 8000;
    const quint32 dataBytes = rate * milliseconds / 1000 * 2;
    QByteArray bytes("RIFF");
    AppendLe32(bytes, 36 + dataBytes);
    bytes.append("WAVEfmt ");
    AppendLe32(bytes, 16);
    AppendLe16(bytes, 1);        // PCM
    AppendLe16(bytes, 1);        // mono
    AppendLe32(bytes, rate);
    AppendLe32(bytes, rate * 2); // bytes a second
    AppendLe16(bytes, 2);        // bytes a frame
    AppendLe16(bytes, 16);
    bytes.append("data");
    AppendLe32(bytes, dataBytes);
    bytes.append(QByteArray(dataBytes, '\0'));
    return bytes;
}

// MPEG-1 layer III frames (128 kbit/s, 44.1 kHz) whose side information is all zero:
// every granule decodes to silence.
inline QByteArray SilentMp3(int frames)
{
    constexpr int frameBytes = 144 * 128000 / 44100;
    QByteArray bytes;
    for (int i = 0; i < frames; ++i) {
        QByteArray frame(frameBytes, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        frame[3] = char(0x00);
        bytes.append(frame);
    }
    return bytes;
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace SoundTestFiles
