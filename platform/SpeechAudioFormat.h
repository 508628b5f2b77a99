#pragma once

#include <QByteArray>

// A PCM layout for speech written to a file: sample rate, 8 or 16 bits a sample, one or two
// channels. The engine makes 16-bit mono at its own rate; a file asked for in another layout
// is converted from that.
struct SpeechAudioFormat
{
    int sampleRate = 22050;
    int bitsPerSample = 16;
    int channels = 1;

    bool operator==(const SpeechAudioFormat &) const = default;

    int BlockAlign() const { return channels * bitsPerSample / 8; }
    bool IsValid() const;

    // The engine's 16-bit little-endian mono samples at fromRate in this layout: another
    // rate by linear interpolation, the one channel copied into both for stereo, 8-bit as
    // unsigned bytes around 128.
    QByteArray ConvertFrom(const QByteArray &mono16, int fromRate) const;
};
