/*
 * Converts 16-bit little-endian mono speech to another PCM layout. Each output sample is
 * interpolated at its position in the source, then written once per channel, either as 16-bit
 * little-endian or as an unsigned 8-bit value.
 */
#include "platform/SpeechAudioFormat.h"

#include <QtEndian>

#include <cmath>

namespace {

qint16 SampleAt(const QByteArray &mono16, qsizetype index)
{
    return qFromLittleEndian<qint16>(mono16.constData() + index * 2);
}

// The value between two source samples at a fractional position.
qint16 Interpolate(const QByteArray &mono16, qsizetype count, double position)
{
    const auto before = qsizetype(std::floor(position));
    // Clamped to the last sample, so the final position never reads past the end of the data.
    const qsizetype after = qMin(before + 1, count - 1);
    const double weight = position - double(before);
    const double value = SampleAt(mono16, before) * (1.0 - weight) + SampleAt(mono16, after) * weight;
    return qint16(std::lround(value));
}

void PutSample(char *&out, qint16 sample, int bitsPerSample)
{
    if (bitsPerSample == 8) {
        *out++ = char(quint8((sample >> 8) + 128));
        return;
    }
    qToLittleEndian<qint16>(sample, out);
    out += 2;
}

} // namespace

bool SpeechAudioFormat::IsValid() const
{
    return sampleRate > 0 && (bitsPerSample == 8 || bitsPerSample == 16) && (channels == 1 || channels == 2);
}

QByteArray SpeechAudioFormat::ConvertFrom(const QByteArray &mono16, int fromRate) const
{
    const qsizetype sourceCount = mono16.size() / 2;
    if (!IsValid() || fromRate <= 0 || sourceCount == 0)
        return {};
    // Example: 1000 source samples at 22050 Hz converted to 11025 Hz give 500 output samples,
    // taken with a step of 2.0.
    const qsizetype count = qsizetype(double(sourceCount) * sampleRate / fromRate);
    QByteArray converted(count * BlockAlign(), Qt::Uninitialized);
    char *out = converted.data();
    const double step = double(fromRate) / sampleRate;
    for (qsizetype i = 0; i < count; ++i) {
        const qint16 sample = Interpolate(mono16, sourceCount, qMin(double(i) * step, double(sourceCount - 1)));
        for (int channel = 0; channel < channels; ++channel)
            PutSample(out, sample, bitsPerSample);
    }
    return converted;
}
