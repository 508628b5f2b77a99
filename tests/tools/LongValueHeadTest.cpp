#include "tools/LongValueHead.h"

#include <gtest/gtest.h>

namespace {

// A field shows a text whole while neither a line of it nor the whole is too long to lay
// out quickly; else a head of it behind the note.
TEST(LongValueHeadTest, AFieldShowsATextWholeOnlyWhileItIsQuickToLayOut)
{
    const QString longestLine(LongValueHead::kLongestWholeLine, u'x');
    const QString shortLines = QStringLiteral("line\n").repeated(LongValueHead::kMostWholeChars / 5);
    const struct
    {
        QString text;
        bool whole;
    } cases[] = {
        {QString(), true},
        {longestLine + QStringLiteral("\n") + longestLine, true},
        {QStringLiteral("a\n") + longestLine + QStringLiteral("x"), false},
        {longestLine + QStringLiteral("x\nb"), false},
        {shortLines, true},
        {shortLines + QStringLiteral("x"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LongValueHead::ShowsWhole(c.text), c.whole) << c.text.size();

    const QString head(LongValueHead::kHeadChars, u'a');
    const QString value = head + QStringLiteral("tail");
    EXPECT_EQ(LongValueHead::Shown(value, true), LongValueHead::Note() + QStringLiteral("\n") + head);
    EXPECT_EQ(LongValueHead::Shown(value, false), LongValueHead::Note() + QStringLiteral(" ") + head);
}

} // namespace
