#include "platform/AudioOutput.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The judge sounds the answer options point to by default lie in the installation tree
// and play.
TEST(ShippedSounds, JudgeSoundsArePresentAndPlayable)
{
    const QDir data(qEnvironmentVariable("ZEL_SHARE_DIR") + "/data");
    AudioOutput output;
    for (const char *name : {"Correct.wav", "Incorrect.wav"}) {
        const QFileInfo file(data.filePath(name));
        ASSERT_TRUE(file.isFile()) << name;
        // Short effects: under two seconds of 22 kHz 16-bit mono.
        EXPECT_LT(file.size(), 2 * 22050 * 2 + 44) << name;
        EXPECT_TRUE(output.Open(file.filePath())) << name;
        EXPECT_TRUE(output.Play()) << name;
    }
}

} // namespace
