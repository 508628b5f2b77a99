#include "study/speech/SpeechClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(SpeechClipboardWindowTest, ALongJapaneseTextArrivesWhole)
{
    // Longer than the 1024 bytes a Japanese code page copy once held.
    const QString text = QStringLiteral("りんごを食べる apple ").repeated(100);
    ASSERT_TRUE(CopySpokenTextToClipboard(text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    ASSERT_TRUE(CopySpokenTextToClipboard(QStringLiteral("apple")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("apple"));
}
