#include "platform/SpeechWavFile.h"

#include <QSaveFile>
#include <QtEndian>

namespace {

constexpr quint16 kChannels = 1;
constexpr quint16 kBitsPerSample = 16;
constexpr quint16 kFormatPcm = 1;

void PutTag(char *at, const char *tag)
{
    for (int i = 0; i < 4; ++i)
        at[i] = tag[i];
}

} // namespace

QByteArray SpeechWavFile::Header(int sampleRate, quint32 dataBytes)
{
    const quint16 blockAlign = kChannels * kBitsPerSample / 8;
    QByteArray header(kHeaderSize, '\0');
    char *h = header.data();
    PutTag(h, "RIFF");
    qToLittleEndian<quint32>(36 + dataBytes, h + 4);
    PutTag(h + 8, "WAVE");
    PutTag(h + 12, "fmt ");
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(kFormatPcm, h + 20);
    qToLittleEndian<quint16>(kChannels, h + 22);
    qToLittleEndian<quint32>(quint32(sampleRate), h + 24);
    qToLittleEndian<quint32>(quint32(sampleRate) * blockAlign, h + 28);
    qToLittleEndian<quint16>(blockAlign, h + 32);
    qToLittleEndian<quint16>(kBitsPerSample, h + 34);
    PutTag(h + 36, "data");
    qToLittleEndian<quint32>(dataBytes, h + 40);
    return header;
}

bool SpeechWavFile::Write(const QString &path, const QByteArray &samples, int sampleRate)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Header(sampleRate, quint32(samples.size())));
    file.write(samples);
    return file.commit();
}
