#include "platform/IBusEngineChoice.h"

#include <gtest/gtest.h>

namespace {

IBusEngine Engine(const char *name, const char *language, unsigned rank)
{
    return {QString::fromLatin1(name), QString::fromLatin1(language), rank};
}

// On is the Japanese engine of highest rank (the Japanese keyboard is a keyboard); off the
// keyboard engine of highest rank among the Japanese keyboards, else among all.
TEST(IBusEngineChoice, ChoosesByKindThenRank)
{
    const IBusEngine us = Engine("xkb:us::eng", "en", 99);
    const IBusEngine de = Engine("xkb:de::ger", "de", 100);
    const IBusEngine jp = Engine("xkb:jp::jpn", "ja", 1);
    const IBusEngine anthy = Engine("anthy", "ja", 0);
    const IBusEngine mozc = Engine("mozc-jp", "ja", 80);
    const IBusEngine kkc = Engine("kkc", "ja_JP", 80);
    const IBusEngine pinyin = Engine("pinyin", "zh_CN", 99);
    struct Case
    {
        bool open;
        QList<IBusEngine> engines;
        const char *chosen;
    };
    const Case cases[] = {
        {true, {us, jp, anthy, mozc, pinyin}, "mozc-jp"},
        {true, {us, kkc, mozc}, "kkc"}, // equal ranks: the first listed
        {true, {us, jp, pinyin}, ""},
        {false, {us, de, jp, mozc}, "xkb:jp::jpn"},
        {false, {us, de, mozc}, "xkb:de::ger"},
        {false, {mozc, pinyin}, ""},
        {false, {}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IBusEngineChoice::ByRank(c.open, c.engines), QString::fromLatin1(c.chosen)) << c.chosen;
}

// The engines seen in use are remembered by kind; an engine of neither kind changes nothing.
TEST(IBusEngineChoice, RemembersTheLastEngineOfEachKindSeenInUse)
{
    IBusEngineChoice choice;
    EXPECT_EQ(choice.Remembered(true), QString());
    choice.Notice(Engine("anthy", "ja", 0));
    choice.Notice(Engine("xkb:jp::jpn", "ja", 0));
    choice.Notice(Engine("pinyin", "zh_CN", 0));
    choice.Notice(IBusEngine());
    EXPECT_EQ(choice.Remembered(true), QStringLiteral("anthy"));
    EXPECT_EQ(choice.Remembered(false), QStringLiteral("xkb:jp::jpn"));
    choice.Notice(Engine("mozc-jp", "ja", 0));
    EXPECT_EQ(choice.Remembered(true), QStringLiteral("mozc-jp"));
}

} // namespace
