/*
 * Tests the speech engine against the installed espeak-ng: voice lookup by identifier, name and
 * language tag, the clamping of pitch, volume and rate, speaking straight into a WAV file, queued
 * speech that signals its end, and Stop. ReadWav checks a PCM header at fixed offsets against the
 * file's real size. WaitForFinished turns an event loop until SpeakingFinished arrives or the time
 * runs out. The fixture fails each test instead of skipping it when the engine is missing.
 */
#include "platform/SpeechEngine.h"
#include "platform/SpeechWavFile.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

struct WavInfo
{
    // valid is set only when every header check passes. sampleRate and dataBytes are read whatever
    // the outcome.
    bool valid = false;
    int sampleRate = 0;
    quint32 dataBytes = 0;
};

WavInfo ReadWav(const QString &path)
{
    QFile file(path);
    WavInfo info;
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray bytes = file.readAll();
    // A file shorter than the header comes back invalid with zeros, before any fixed-offset read
    // could run past its end.
    if (bytes.size() < SpeechWavFile::kHeaderSize)
        return info;
    const char *h = bytes.constData();
    // Offsets 20, 22 and 34 require format 1, one channel and 16 bits. The RIFF size at 4 must
    // equal the file size minus 8, and the data size at 40 must equal the bytes after the header.
    info.valid = bytes.startsWith("RIFF") && bytes.mid(8, 8) == "WAVEfmt " && bytes.mid(36, 4) == "data"
        && qFromLittleEndian<quint16>(h + 20) == 1 && qFromLittleEndian<quint16>(h + 22) == 1
        && qFromLittleEndian<quint16>(h + 34) == 16
        && qFromLittleEndian<quint32>(h + 4) == quint32(bytes.size() - 8)
        && qFromLittleEndian<quint32>(h + 40) == quint32(bytes.size() - SpeechWavFile::kHeaderSize);
    info.sampleRate = int(qFromLittleEndian<quint32>(h + 24));
    info.dataBytes = qFromLittleEndian<quint32>(h + 40);
    return info;
}

// Runs the event loop until the engine reports the end of speech, or the time is up.
bool WaitForFinished(SpeechEngine &engine, int timeoutMs)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&engine, &SpeechEngine::SpeakingFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // The timeout also quits the loop, but finished stays false, so the caller can tell the two
    // apart.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return finished;
}

class SpeechEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!SpeechEngine::IsAvailable())
            GTEST_FAIL() << "espeak-ng with its data is part of the set-up";
    }
    QTemporaryDir dir;
};

TEST_F(SpeechEngineTest, FindsVoicesByIdNameAndLanguage)
{
    EXPECT_GT(SpeechEngine::Voices().size(), 10);
    // The lookup ignores case in the identifier and also accepts the voice's display name.
    EXPECT_EQ(SpeechEngine::FindVoice(QStringLiteral("GMW/EN-us"))->identifier, QStringLiteral("gmw/en-US"));
    EXPECT_EQ(SpeechEngine::FindVoice(QStringLiteral("English (America)"))->identifier, QStringLiteral("gmw/en-US"));
    // An identifier in braced GUID form finds no voice.
    EXPECT_FALSE(SpeechEngine::FindVoice(QStringLiteral("{CA141FD0-AC7F-11D1-97A3-006008273000}")));
    struct Case
    {
        const char *tag;
        const char *voice;
    };
    // Tags map to a regional voice where one exists, as "en-us" to "gmw/en-US"; otherwise they map
    // to the base voice, as "en-gb" to "gmw/en".
    for (const Case &c : { Case { "en-us", "gmw/en-US" }, Case { "en-gb", "gmw/en" }, Case { "ja", "jpx/ja" },
                           Case { "fr-fr", "roa/fr" } }) {
        const auto voice = SpeechEngine::FindVoiceForLanguage(QString::fromLatin1(c.tag));
        ASSERT_TRUE(voice) << c.tag;
        EXPECT_EQ(voice->identifier, QString::fromLatin1(c.voice)) << c.tag;
    }
    EXPECT_FALSE(SpeechEngine::FindVoiceForLanguage(QStringLiteral("xx-yy")));
    EXPECT_FALSE(SpeechEngine::FindVoiceForLanguage(QString()));
}

TEST_F(SpeechEngineTest, SettingsStayInTheEngineRanges)
{
    SpeechEngine engine;
    // Out-of-range values are clamped to the nearest bound, not refused: 150 becomes the maximum
    // pitch, -3 the minimum volume and 10 the minimum rate.
    engine.SetPitch(150);
    engine.SetVolume(-3);
    engine.SetRate(10);
    EXPECT_EQ(engine.Pitch(), SpeechEngine::kMaxPitch);
    EXPECT_EQ(engine.Volume(), SpeechEngine::kMinVolume);
    EXPECT_EQ(engine.Rate(), SpeechEngine::kMinRate);
    // An unknown voice is refused, and a known one is then reported back exactly as set.
    EXPECT_FALSE(engine.SetVoice(QStringLiteral("no such voice")));
    EXPECT_TRUE(engine.SetVoice(QStringLiteral("jpx/ja")));
    EXPECT_EQ(engine.Voice(), QStringLiteral("jpx/ja"));
}

TEST_F(SpeechEngineTest, SpeaksIntoAWavFile)
{
    SpeechEngine engine;
    const QString path = dir.filePath(QStringLiteral("hello.wav"));
    ASSERT_TRUE(engine.SpeakToWavFile(QStringLiteral("Hello, world."), path));
    const WavInfo wav = ReadWav(path);
    EXPECT_TRUE(wav.valid);
    EXPECT_EQ(wav.sampleRate, SpeechEngine::SampleRate());
    // Over half a second of speech at the engine's rate.
    EXPECT_GT(wav.dataBytes, quint32(SpeechEngine::SampleRate()));
}

TEST_F(SpeechEngineTest, QueuedSpeechGoesToTheWavOutputAndReportsItsEnd)
{
    SpeechEngine engine;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    // With a WAV output set, queued speech is written to that file instead of being played.
    engine.SetWavOutput(path);
    // Speak only queues the text. The check after the wait, that nothing is still speaking, shows
    // that the first SpeakingFinished comes once both texts are done.
    ASSERT_TRUE(engine.Speak(QStringLiteral("One.")));
    ASSERT_TRUE(engine.Speak(QStringLiteral("Two, three, four, five.")));
    ASSERT_TRUE(WaitForFinished(engine, 10000));
    EXPECT_FALSE(engine.IsSpeaking());
    const WavInfo wav = ReadWav(path);
    EXPECT_TRUE(wav.valid);
    EXPECT_GT(wav.dataBytes, 0u);
}

TEST_F(SpeechEngineTest, StopDropsWhatIsQueued)
{
    SpeechEngine engine;
    const QString path = dir.filePath(QStringLiteral("stopped.wav"));
    engine.SetWavOutput(path);
    // Forty repetitions keep each text busy long enough that Stop lands while the queue is still
    // full.
    const QString longText = QStringLiteral("This sentence is long enough to keep the engine busy. ").repeated(40);
    for (int i = 0; i < 5; ++i)
        engine.Speak(longText);
    engine.Stop();
    ASSERT_TRUE(WaitForFinished(engine, 10000));
    EXPECT_FALSE(engine.IsSpeaking());
    // Stopped speech leaves no output file at all.
    EXPECT_FALSE(QFile::exists(path)) << "a stopped text is not written";
}

TEST(SpeechWavFileTest, HeaderDescribesSixteenBitMono)
{
    // With 1000 data bytes the RIFF size is 1036, the header size plus data minus 8. At 22050 Hz
    // with two bytes a sample that gives 44100 bytes a second and a block of 2.
    const QByteArray header = SpeechWavFile::Header(22050, 1000);
    ASSERT_EQ(header.size(), SpeechWavFile::kHeaderSize);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), 1036u);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 28), 44100u); // bytes a second
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 32), 2);       // block align
}

} // namespace
