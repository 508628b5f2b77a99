/*
 * Tests CSapiVoice, which speaks through SpeechEngine: the mapping from stream-format numbers to
 * sample layouts and names, the rate scale, choosing voices by identifier or description, deferred
 * preparation with InitAtFirstUse, WAV output and the speech queue. WavFile reads the canonical
 * 44-byte RIFF header from raw bytes so the tests can check what the voice wrote. Tests on the
 * fixture need the engine and its data, and fail rather than skip without them.
 */
#include "app/speech/CSapiVoice.h"
#include "platform/SpeechEngine.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

struct WavFile
{
    QByteArray bytes;

    quint16 Word(int at) const { return qFromLittleEndian<quint16>(bytes.constData() + at); }
    quint32 Long(int at) const { return qFromLittleEndian<quint32>(bytes.constData() + at); }

    // Accepts only the plain layout: format tag 1 at offset 20, the data chunk right after the
    // format chunk at 36, and both size fields agreeing with the file size, so bytes left over
    // from an older, longer file would fail it.
    bool IsRiffPcm() const
    {
        return bytes.size() >= 44 && bytes.startsWith("RIFF") && bytes.mid(8, 8) == "WAVEfmt "
            && bytes.mid(36, 4) == "data" && Word(20) == 1 && Long(4) == quint32(bytes.size() - 8)
            && Long(40) == quint32(bytes.size() - 44);
    }
    int Channels() const { return Word(22); }
    int SampleRate() const { return int(Long(24)); }
    int Bits() const { return Word(34); }
    quint32 DataBytes() const { return Long(40); }
    // Whether the data holds more than silence.
    bool HasSound() const
    {
        const QByteArray data = bytes.mid(44);
        // Unsigned 8-bit samples rest at 128 and signed 16-bit ones at 0; for 16 bits each byte is
        // compared with 0, which gives the same answer.
        const char silence = Bits() == 8 ? char(128) : char(0);
        return std::any_of(data.begin(), data.end(), [silence](char c) { return c != silence; });
    }
};

WavFile ReadWav(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which IsRiffPcm rejects.
    return WavFile { file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray() };
}

class CSapiVoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!SpeechEngine::IsAvailable())
            GTEST_FAIL() << "espeak-ng with its data is part of the set-up";
    }
    QTemporaryDir dir;
};

TEST(CSapiVoiceFormatTest, FormatNumbersNameTheirLayouts)
{
    struct Case
    {
        int number;
        SpeechAudioFormat format;
        const char *name;
    };
    for (const Case &c : {
             Case { 4, { 8000, 8, 1 }, "8kHz 8 Bit Mono" },
             Case { 9, { 11025, 8, 2 }, "11kHz 8 Bit Stereo" },
             Case { 22, { 22050, 16, 1 }, "22kHz 16 Bit Mono" },
             Case { 27, { 24000, 16, 2 }, "24kHz 16 Bit Stereo" },
             Case { 35, { 44100, 16, 2 }, "44kHz 16 Bit Stereo" },
             Case { 39, { 48000, 16, 2 }, "48kHz 16 Bit Stereo" },
         }) {
        ASSERT_TRUE(CSapiVoice::StreamFormat(c.number)) << c.number;
        EXPECT_EQ(*CSapiVoice::StreamFormat(c.number), c.format) << c.number;
        EXPECT_EQ(CSapiVoice::StreamFormatName(c.number), QString::fromLatin1(c.name));
    }
    // Numbers outside the table give no format and an empty name, including 3 just below the first
    // listed number and 40 just above the last.
    for (int outside : { -1, 0, 3, 40, 65 }) {
        EXPECT_FALSE(CSapiVoice::StreamFormat(outside)) << outside;
        EXPECT_TRUE(CSapiVoice::StreamFormatName(outside).isEmpty()) << outside;
    }
}

TEST(CSapiVoiceFormatTest, RatesMapOntoTheEngineScale)
{
    EXPECT_EQ(CSapiVoice::EngineRate(0), SpeechEngine::kNormalRate);
    EXPECT_EQ(CSapiVoice::EngineRate(10), 3 * SpeechEngine::kNormalRate);
    // The slowest rate is a third of the normal rate, rounded to the nearest integer by the +1
    // before the integer division.
    EXPECT_EQ(CSapiVoice::EngineRate(-10), (SpeechEngine::kNormalRate + 1) / 3);
    // Values above 10 are clamped to 10.
    EXPECT_EQ(CSapiVoice::EngineRate(99), CSapiVoice::EngineRate(10));
    EXPECT_LT(CSapiVoice::EngineRate(-1), CSapiVoice::EngineRate(0));
}

TEST_F(CSapiVoiceTest, AnUnknownOrEmptyVoiceGivesTheDefaultEnglishVoice)
{
    CSapiVoice voice;
    EXPECT_FALSE(voice.IsReady());
    EXPECT_FALSE(voice.Speak(QStringLiteral("not yet"), false));
    // An identifier the engine does not know still prepares the voice, with the default English
    // voice in its place.
    ASSERT_TRUE(voice.Init(QStringLiteral("{CA141FD0-AC7F-11D1-97A3-006008273000}"), 27));
    EXPECT_TRUE(voice.IsReady());
    EXPECT_EQ(voice.VoiceId(), QStringLiteral("gmw/en-US"));

    CSapiVoice unnamed;
    ASSERT_TRUE(unnamed.Init(QString(), 27));
    EXPECT_EQ(unnamed.VoiceId(), QStringLiteral("gmw/en-US"));
}

TEST_F(CSapiVoiceTest, AVoiceLeftForItsFirstUseIsPreparedThenWithWhatWasSetMeanwhile)
{
    CSapiVoice voice;
    // Nothing is prepared yet; the description, and the rate and format set below, are kept and
    // used when the voice is first needed.
    voice.InitAtFirstUse(QStringLiteral("English (Great Britain)"), CSapiVoice::kStartupStreamFormat);
    voice.SetRate(3);
    ASSERT_TRUE(voice.SetOutputFormat(4));
    EXPECT_FALSE(voice.Speak(QString(), true)) << "stopping a voice never used prepares nothing";

    const QString path = dir.filePath(QStringLiteral("first.wav"));
    // SpeakToFile is the first use, so it prepares the voice with everything set before it.
    ASSERT_TRUE(voice.SpeakToFile(QStringLiteral("The quick brown fox."), path));
    EXPECT_TRUE(voice.IsReady());
    EXPECT_EQ(voice.VoiceId(), QStringLiteral("gmw/en"));
    EXPECT_EQ(voice.Rate(), 3);
    const WavFile wav = ReadWav(path);
    ASSERT_TRUE(wav.IsRiffPcm());
    EXPECT_EQ(wav.SampleRate(), 8000) << "the format set before the first use";
    EXPECT_TRUE(wav.HasSound());

    CSapiVoice unnamed;
    unnamed.InitAtFirstUse(QString(), CSapiVoice::kDefaultStreamFormat);
    EXPECT_EQ(unnamed.VoiceId(), QStringLiteral("gmw/en-US"));
}

TEST_F(CSapiVoiceTest, AVoiceIsFoundByItsIdentifierOrItsDescription)
{
    CSapiVoice voice;
    ASSERT_TRUE(voice.Init(QStringLiteral("English (Great Britain)"), 27));
    EXPECT_EQ(voice.VoiceId(), QStringLiteral("gmw/en"));
    EXPECT_TRUE(voice.SelectVoice(QStringLiteral("jpx/ja")));
    EXPECT_EQ(voice.VoiceId(), QStringLiteral("jpx/ja"));
    EXPECT_FALSE(voice.SelectVoice(QStringLiteral("no such voice")));
    EXPECT_EQ(voice.VoiceId(), QStringLiteral("jpx/ja"));
}

TEST_F(CSapiVoiceTest, AFormatWithoutLayoutIsRefusedAndTheOldOneKept)
{
    CSapiVoice voice;
    // 70 is not in the format table, so Init falls back to kDefaultStreamFormat rather than
    // failing.
    ASSERT_TRUE(voice.Init(QString(), 70));
    EXPECT_EQ(voice.OutputFormat(), CSapiVoice::kDefaultStreamFormat);
    EXPECT_TRUE(voice.SetOutputFormat(CSapiVoice::kStartupStreamFormat));
    // 2 has no layout; the refused call leaves the previous format in place.
    EXPECT_FALSE(voice.SetOutputFormat(2));
    EXPECT_EQ(voice.OutputFormat(), CSapiVoice::kStartupStreamFormat);
}

TEST_F(CSapiVoiceTest, SpokenWavFileIsRiffWithSamplesInTheOutputFormat)
{
    CSapiVoice voice;
    ASSERT_TRUE(voice.Init(QString(), CSapiVoice::kStartupStreamFormat));
    const QString path = dir.filePath(QStringLiteral("answer.wav"));
    // The old file is longer than the spoken result, so the checks below only pass if writing
    // truncates it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();

    ASSERT_TRUE(voice.SpeakToFile(QStringLiteral("The quick brown fox."), path));
    const WavFile wav = ReadWav(path);
    ASSERT_TRUE(wav.IsRiffPcm());
    EXPECT_EQ(wav.SampleRate(), 44100);
    EXPECT_EQ(wav.Channels(), 2);
    EXPECT_EQ(wav.Bits(), 16);
    // Over half a second of speech: four bytes a frame at 44.1 kHz.
    EXPECT_GT(wav.DataBytes(), 44100u * 4 / 2);
    EXPECT_TRUE(wav.HasSound());

    // Format 4 is 8 kHz, 8-bit mono in the table above, so the same text now comes out in that
    // layout.
    ASSERT_TRUE(voice.SetOutputFormat(4));
    ASSERT_TRUE(voice.SpeakToFile(QStringLiteral("The quick brown fox."), path));
    const WavFile small = ReadWav(path);
    ASSERT_TRUE(small.IsRiffPcm());
    EXPECT_EQ(small.SampleRate(), 8000);
    EXPECT_EQ(small.Channels(), 1);
    EXPECT_EQ(small.Bits(), 8);
    EXPECT_TRUE(small.HasSound());
}

TEST_F(CSapiVoiceTest, SpeechQueuedAndPurged)
{
    CSapiVoice voice;
    ASSERT_TRUE(voice.Init(QString(), 27));
    const QString path = dir.filePath(QStringLiteral("spoken.wav"));
    voice.SetWavOutput(path);
    voice.SetRate(10);
    // Volume is clamped to 100.
    voice.SetVolume(150);
    EXPECT_EQ(voice.Rate(), 10);
    EXPECT_EQ(voice.Volume(), 100);

    const QString longText = QStringLiteral("This sentence keeps the voice busy for a while. ").repeated(30);
    ASSERT_TRUE(voice.Speak(longText, false));
    ASSERT_TRUE(voice.Speak(longText, false));
    // An empty text with purge stops everything and speaks nothing.
    EXPECT_TRUE(voice.Speak(QString(), true));
    ASSERT_TRUE(WaitUntil([&voice] { return !voice.IsSpeaking(); }, 10000));
    // The purged speech never produced the output file.
    EXPECT_FALSE(QFile::exists(path));

    // Purge with text stops whatever is speaking and speaks the new text instead.
    ASSERT_TRUE(voice.Speak(QStringLiteral("Short."), true));
    ASSERT_TRUE(WaitUntil([&voice] { return !voice.IsSpeaking(); }, 10000));
    EXPECT_TRUE(ReadWav(path).HasSound());
}

} // namespace
