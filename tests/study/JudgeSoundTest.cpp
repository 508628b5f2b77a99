/*
 * Checks that JudgeSoundFile returns the correct or incorrect sound option for the judgment only
 * when that path is an existing file, and an empty text when the option is empty, missing or a
 * folder.
 */
#include "study/JudgeSound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(JudgeSound, PlaysTheChosenFileOnlyWhenItExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString right = dir.filePath("right.wav");
    QFile file(right);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough to be chosen.
    file.close();

    JudgeOptions options;
    options.correctSound = right;
    options.incorrectSound = dir.filePath("missing.wav");
    EXPECT_EQ(JudgeSoundFile(true, options), right);
    EXPECT_EQ(JudgeSoundFile(false, options), QString()) << "a missing file plays nothing";

    options.correctSound.clear();
    EXPECT_EQ(JudgeSoundFile(true, options), QString()) << "an empty option plays nothing";
    // The folder exists, but it is not a file, so it must still give the empty text.
    options.incorrectSound = dir.path();
    EXPECT_EQ(JudgeSoundFile(false, options), QString()) << "a folder is no sound";
}

} // namespace
