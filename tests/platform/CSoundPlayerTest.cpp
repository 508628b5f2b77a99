/*
 * Tests the sound queue. Enqueue adds a file with two numeric settings and starts it when nothing
 * is playing. PlayNow plays a file at once and discards the waiting ones. Stop clears the queue,
 * and files that cannot play are skipped. PlayedOrder polls CurrentFile while waiting for the
 * queue to drain, so each expected order is the sequence of files seen at the queue's front.
 */
#include "platform/CSoundPlayer.h"
#include "tests/support/SoundTestFiles.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SoundTestFiles;

namespace {

class CSoundPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        shortA_ = Make("a.wav", SilentWav(150));
        shortB_ = Make("b.wav", SilentWav(150));
        shortC_ = Make("c.wav", SilentWav(150));
        long_ = Make("long.wav", SilentWav(5000));
        // A RIFF WAVE header followed by junk. The length of 16 is given explicitly because the
        // literal contains zero bytes.
        corrupt_ = Make("corrupt.wav", QByteArray("RIFF\x10\0\0\0WAVEjunk", 16));
        missing_ = dir_.filePath("missing.wav");
    }

    QString Make(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    // The files in the order they came to the front of the queue, until it is empty.
    QStringList PlayedOrder()
    {
        // Starts from the file already at the front; a later poll adds a name only when it differs
        // from the last one recorded.
        QStringList order{player_.CurrentFile()};
        const bool drained = WaitUntil([&] {
            const QString current = player_.CurrentFile();
            if (current != order.last())
                order << current;
            return player_.QueuedCount() == 0;
        });
        EXPECT_TRUE(drained);
        // Drops the empty names recorded while nothing was playing.
        order.removeAll(QString());
        return order;
    }

    QTemporaryDir dir_;
    QString shortA_, shortB_, shortC_, long_, corrupt_, missing_;
    CSoundPlayer player_;
};

TEST_F(CSoundPlayerTest, QueuedSoundsPlayOneAfterAnother)
{
    EXPECT_TRUE(player_.Enqueue(shortA_, 100, 100));
    EXPECT_TRUE(player_.Enqueue(shortB_, 100, 100));
    // Other numeric settings leave the order unchanged.
    EXPECT_TRUE(player_.Enqueue(shortC_, 40, 80));
    EXPECT_EQ(player_.QueuedCount(), 3);
    EXPECT_EQ(PlayedOrder(), QStringList({shortA_, shortB_, shortC_}));
}

TEST_F(CSoundPlayerTest, PlayNowCutsInAndDiscardsTheWaitingSounds)
{
    ASSERT_TRUE(player_.Enqueue(long_, 100, 100));
    ASSERT_TRUE(player_.Enqueue(shortA_, 100, 100));
    ASSERT_TRUE(player_.Enqueue(shortB_, 100, 100));

    EXPECT_TRUE(player_.PlayNow(shortC_, 100, 100));
    QCoreApplication::processEvents();
    // processEvents gives the cut-off long sound's end a chance to arrive. The count staying at 1
    // shows that this end did not advance the queue.
    EXPECT_EQ(player_.QueuedCount(), 1) << "the cut-off sound must not end the new one";
    EXPECT_EQ(PlayedOrder(), QStringList({shortC_}));
}

TEST_F(CSoundPlayerTest, StopClearsTheQueueAndNothingStartsAfterIt)
{
    ASSERT_TRUE(player_.Enqueue(shortA_, 100, 100));
    ASSERT_TRUE(player_.Enqueue(shortB_, 100, 100));
    player_.Stop();
    EXPECT_EQ(player_.QueuedCount(), 0);

    // A sound enqueued later starts at once and alone: no end of the stopped one
    // arrives to skip it.
    ASSERT_TRUE(player_.Enqueue(shortC_, 100, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(player_.QueuedCount(), 1);
    EXPECT_EQ(PlayedOrder(), QStringList({shortC_}));
}

TEST_F(CSoundPlayerTest, UnplayableSoundsAreSkippedWithoutBlockingTheQueue)
{
    // On an empty queue, a missing file fails to start and is not kept.
    EXPECT_FALSE(player_.Enqueue(missing_, 100, 100));
    EXPECT_EQ(player_.QueuedCount(), 0);
    EXPECT_FALSE(player_.PlayNow(corrupt_, 100, 100));
    EXPECT_EQ(player_.QueuedCount(), 0);

    ASSERT_TRUE(player_.Enqueue(shortA_, 100, 100));
    // While a sound plays, missing and corrupt files are accepted into the queue and skipped only
    // when their turn comes.
    EXPECT_TRUE(player_.Enqueue(missing_, 100, 100));
    EXPECT_TRUE(player_.Enqueue(corrupt_, 100, 100));
    EXPECT_TRUE(player_.Enqueue(shortB_, 100, 100));
    EXPECT_EQ(PlayedOrder(), QStringList({shortA_, shortB_}));
}

TEST_F(CSoundPlayerTest, PlayNextOnAnEmptyQueueDoesNothing)
{
    EXPECT_FALSE(player_.PlayNext());
    EXPECT_EQ(player_.QueuedCount(), 0);
}

} // namespace
