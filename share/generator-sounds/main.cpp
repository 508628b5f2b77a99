// Writes the judge sounds into the folder given: "Correct.wav", a bright rising two-tone
// chime, and "Incorrect.wav", a low dissonant buzz. 16-bit mono PCM; the same bytes on
// every build.

#include "platform/SafeFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples Silence(double seconds)
{
    return Samples(static_cast<size_t>(seconds * kSampleRate), 0.0);
}

// A struck bell-like tone: a quick attack, then a decay, with a few overtones that fade
// faster than the fundamental.
void AddChimeTone(Samples &out, double start, double frequency, double decaySeconds, double level)
{
    const double overtones[][3] = {
        // frequency ratio, level, decay factor
        {1.0, 1.0, 1.0},
        {2.0, 0.35, 0.6},
        {3.0, 0.12, 0.4},
        {4.2, 0.06, 0.25},
    };
    const size_t first = static_cast<size_t>(start * kSampleRate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = double(i - first) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        double value = 0.0;
        for (const auto &o : overtones)
            value += o[1] * std::exp(-t / (decaySeconds * o[2])) * std::sin(2 * kPi * frequency * o[0] * t);
        out[i] += level * attack * value;
    }
}

// Two detuned low tones with many harmonics beat against each other: a buzz.
void AddBuzz(Samples &out, double start, double length, double frequency, double level)
{
    const size_t first = static_cast<size_t>(start * kSampleRate);
    const size_t count = static_cast<size_t>(length * kSampleRate);
    const double detuned = frequency * 1.06;
    for (size_t n = 0; n < count && first + n < out.size(); ++n) {
        const double t = double(n) / kSampleRate;
        const double attack = std::min(1.0, t / 0.01);
        const double release = std::min(1.0, (length - t) / 0.06);
        double value = 0.0;
        // Harmonics kept below the Nyquist frequency, falling as a sawtooth's do.
        for (int h = 1; h * detuned < kSampleRate / 2 && h <= 24; ++h)
            value += (std::sin(2 * kPi * frequency * h * t) + std::sin(2 * kPi * detuned * h * t)) / h;
        out[first + n] += level * attack * std::max(0.0, release) * value;
    }
}

// Brings the end down to silence, so that cutting the tail off does not click.
void FadeOut(Samples &out, double seconds)
{
    const size_t count = std::min(out.size(), static_cast<size_t>(seconds * kSampleRate));
    for (size_t n = 0; n < count; ++n)
        out[out.size() - 1 - n] *= double(n) / count;
}

QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Scales the loudest sample to the peak level given and encodes 16-bit little-endian PCM
// in a RIFF WAVE file.
QByteArray WaveFile(const Samples &samples, double peak)
{
    double loudest = 0.0;
    for (double s : samples)
        loudest = std::max(loudest, std::abs(s));
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;

    QByteArray data;
    data.reserve(int(samples.size() * 2));
    for (double s : samples)
        data.append(Le16(quint16(qint16(std::lround(std::clamp(s * scale, -32768.0, 32767.0))))));

    QByteArray file("RIFF");
    file += Le32(36 + quint32(data.size()));
    file += "WAVEfmt ";
    file += Le32(16);
    file += Le16(1); // PCM
    file += Le16(1); // mono
    file += Le32(kSampleRate);
    file += Le32(kSampleRate * 2);
    file += Le16(2);
    file += Le16(16);
    file += "data";
    file += Le32(quint32(data.size()));
    file += data;
    return file;
}

Samples CorrectChime()
{
    Samples out = Silence(0.9);
    AddChimeTone(out, 0.0, 1318.51, 0.22, 0.8);  // E6
    AddChimeTone(out, 0.12, 1760.00, 0.30, 1.0); // A6, a fourth above
    FadeOut(out, 0.15);
    return out;
}

Samples IncorrectBuzz()
{
    Samples out = Silence(0.5);
    AddBuzz(out, 0.0, 0.45, 98.0, 1.0);
    return out;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    if (!SafeFileWriter::WriteFile(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    const bool written = Write(folder.filePath("Correct.wav"), WaveFile(CorrectChime(), 0.7))
        && Write(folder.filePath("Incorrect.wav"), WaveFile(IncorrectBuzz(), 0.6));
    return written ? 0 : 1;
}
