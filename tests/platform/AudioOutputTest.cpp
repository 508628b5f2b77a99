#include "platform/AudioOutput.h"
#include "platform/SdlAudioLibrary.h"
#include "platform/ZelVorbis.h"
#include "tests/support/SoundTestFiles.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTemporaryDir>
#include <QThread>

#include <utility>

#include <gtest/gtest.h>

using namespace SoundTestFiles;

namespace {

class AudioOutputTest : public ::testing::Test
{
protected:
    QString Make(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    // The mixer has an audio device open, as the mixer itself tells.
    static bool MixerOpen()
    {
        if (SdlAudioLibrary::Get() == nullptr)
            return false;
        using QuerySpec = int (*)(int *, Uint16 *, int *);
        const auto query = reinterpret_cast<QuerySpec>(QLibrary::resolve(QStringLiteral("SDL2_mixer-2.0"), 0, "Mix_QuerySpec"));
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        return query != nullptr && query(&frequency, &format, &channels) != 0;
    }

    QTemporaryDir dir_;
};

// First of the file: the Ogg playback below keeps its voice, with the device, to the end.
TEST_F(AudioOutputTest, TheDeviceOpensWithTheFirstSoundLoadedNotWithAVoice)
{
    // The Ogg playback's voice belongs to the application and keeps the device open to the
    // end of the process: a repeat of the tests in one process (--gtest_repeat) finds it so,
    // and only the first run can show when the device opens.
    static bool ranBefore = false;
    if (std::exchange(ranBefore, true) && MixerOpen())
        GTEST_SKIP() << "the Ogg voice of an earlier repeat holds the device";
    ASSERT_FALSE(MixerOpen()) << "no voice of an earlier test holds the device";
    AudioOutput output;
    AudioOutput other;
    EXPECT_FALSE(MixerOpen()) << "a window's voices alone open nothing";
    ASSERT_TRUE(output.Open(Make("short.wav", SilentWav(60))));
    EXPECT_TRUE(MixerOpen());
    ASSERT_TRUE(other.Open(Make("other.wav", SilentWav(60))));
    EXPECT_TRUE(other.Play()) << "a voice attached before the device opened has its channel";
}

TEST_F(AudioOutputTest, ReportsTheEndOnceOnItsOwnThread)
{
    AudioOutput output;
    int ends = 0;
    QThread *endThread = nullptr;
    QObject::connect(&output, &AudioOutput::Finished, [&] {
        ++ends;
        endThread = QThread::currentThread();
    });

    ASSERT_TRUE(output.Open(Make("short.wav", SilentWav(60))));
    ASSERT_TRUE(output.Play());
    EXPECT_TRUE(output.IsPlaying());
    ASSERT_TRUE(WaitUntil([&] { return ends > 0; }));
    EXPECT_EQ(endThread, QThread::currentThread());
    EXPECT_FALSE(output.IsPlaying());

    // Nothing more arrives for a sound that has ended.
    AudioOutput other;
    int otherEnds = 0;
    QObject::connect(&other, &AudioOutput::Finished, [&] { ++otherEnds; });
    ASSERT_TRUE(other.Open(Make("other.wav", SilentWav(60))));
    ASSERT_TRUE(other.Play());
    ASSERT_TRUE(WaitUntil([&] { return otherEnds > 0; }));
    EXPECT_EQ(ends, 1);
}

TEST_F(AudioOutputTest, StoppedOrReplacedSoundReportsNoEnd)
{
    AudioOutput output;
    int ends = 0;
    QObject::connect(&output, &AudioOutput::Finished, [&] { ++ends; });
    const QString longSound = Make("long.wav", SilentWav(3000));
    const QString shortSound = Make("short.wav", SilentWav(60));

    ASSERT_TRUE(output.Open(longSound));
    ASSERT_TRUE(output.Play());
    output.Stop();
    EXPECT_FALSE(output.IsPlaying());

    // Opening another file cuts the playing one off without an end either.
    ASSERT_TRUE(output.Open(longSound));
    ASSERT_TRUE(output.Play());
    ASSERT_TRUE(output.Open(shortSound));
    ASSERT_TRUE(output.Play());
    ASSERT_TRUE(WaitUntil([&] { return ends > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
}

TEST_F(AudioOutputTest, OpensWhatTheMixerDecodesAndRefusesTheRest)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool opens;
    };
    const Case cases[] = {
        {"silence.wav", SilentWav(100), true},
        {"silence.mp3", SilentMp3(20), true},
        {"text.wav", QByteArray("not a sound at all\n"), false},
        {"cut.wav", SilentWav(100).left(30), false},
        {"empty.mp3", QByteArray(), false},
    };
    AudioOutput output;
    for (const Case &c : cases)
        EXPECT_EQ(output.Open(Make(c.name, c.bytes)), c.opens) << c.name;

    EXPECT_FALSE(output.Open(dir_.filePath("missing.wav")));
    EXPECT_FALSE(output.Play()) << "nothing is open after a failed open";
    EXPECT_FALSE(output.Open(dir_.path())) << "a folder is not a sound";
}

TEST_F(AudioOutputTest, PlaysFromAPathWithJapaneseCharacters)
{
    AudioOutput output;
    ASSERT_TRUE(output.Open(Make(QStringLiteral("正解 音.wav"), SilentWav(60))));
    EXPECT_TRUE(output.Play());
}

TEST_F(AudioOutputTest, VorbisPlaybackStartsStopsAndRefusesMissingFiles)
{
    EXPECT_FALSE(zel_vorbis_play(dir_.filePath("missing.ogg")));
    EXPECT_FALSE(zel_vorbis_stop()) << "nothing plays";
    ASSERT_TRUE(zel_vorbis_play(Make("voice.ogg", SilentWav(3000))));
    EXPECT_TRUE(zel_vorbis_stop());
    EXPECT_FALSE(zel_vorbis_stop());
}

} // namespace
