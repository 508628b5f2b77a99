/*
 * Builds the 44-byte PCM WAVE header and writes it, followed by the samples, through
 * SafeFileWriter. The header and the file are committed only when both writes succeed. The
 * overloads taking an int rate mean 16-bit mono.
 */
#include "platform/SpeechWavFile.h"

#include "platform/SafeFileWriter.h"

#include <QtEndian>

namespace {

constexpr quint16 kFormatPcm = 1;

void PutTag(char *at, const char *tag)
{
    for (int i = 0; i < 4; ++i)
        at[i] = tag[i];
}

} // namespace

QByteArray SpeechWavFile::Header(int sampleRate, quint32 dataBytes)
{
    return Header(SpeechAudioFormat { sampleRate, 16, 1 }, dataBytes);
}

QByteArray SpeechWavFile::Header(const SpeechAudioFormat &format, quint32 dataBytes)
{
    const auto blockAlign = quint16(format.BlockAlign());
    QByteArray header(kHeaderSize, '\0');
    char *h = header.data();
    PutTag(h, "RIFF");
    // The RIFF size counts everything after its own eight bytes: the other 36 header bytes plus
    // the data, so 2000 sample bytes give 2036.
    qToLittleEndian<quint32>(36 + dataBytes, h + 4);
    PutTag(h + 8, "WAVE");
    PutTag(h + 12, "fmt ");
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(kFormatPcm, h + 20);
    qToLittleEndian<quint16>(quint16(format.channels), h + 22);
    qToLittleEndian<quint32>(quint32(format.sampleRate), h + 24);
    // The byte rate is the sample rate times the block align, so 22050 Hz with a block align of 2
    // gives 44100.
    qToLittleEndian<quint32>(quint32(format.sampleRate) * blockAlign, h + 28);
    qToLittleEndian<quint16>(blockAlign, h + 32);
    qToLittleEndian<quint16>(quint16(format.bitsPerSample), h + 34);
    PutTag(h + 36, "data");
    qToLittleEndian<quint32>(dataBytes, h + 40);
    return header;
}

bool SpeechWavFile::Write(const QString &path, const QByteArray &samples, int sampleRate)
{
    return Write(path, samples, SpeechAudioFormat { sampleRate, 16, 1 });
}

bool SpeechWavFile::Write(const QString &path, const QByteArray &samples, const SpeechAudioFormat &format)
{
    SafeFileWriter file(path);
    // && stops at the first failed write, so Commit is not called after a failure.
    return file.Write(Header(format, quint32(samples.size()))) && file.Write(samples) && file.Commit();
}
