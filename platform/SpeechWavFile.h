#pragma once

#include "platform/SpeechAudioFormat.h"

#include <QByteArray>
#include <QString>

// Writes PCM (by default 16-bit mono) as a RIFF WAVE file. The file appears whole or not at all: it is
// written under a temporary name and renamed, so a reader watching for it never sees half.
class SpeechWavFile
{
public:
    static constexpr int kHeaderSize = 44;

    static QByteArray Header(int sampleRate, quint32 dataBytes);
    static QByteArray Header(const SpeechAudioFormat &format, quint32 dataBytes);
    // samples: 16-bit little-endian mono.
    static bool Write(const QString &path, const QByteArray &samples, int sampleRate);
    // samples: already in the format's layout.
    static bool Write(const QString &path, const QByteArray &samples, const SpeechAudioFormat &format);
};
