/*
 * Checks the text helpers: replacement that does not rescan what it inserted, and SplitString and
 * JoinStrings as exact inverses on "\r\n" separators. It also covers expansion and stripping of
 * %-prefixed part-of-speech tags, and date-time text with 0 as the unset value.
 */
#include "db/StringUtils.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(StringUtils, ReplacementNeverRescansInsertedText)
{
    // Each of the three a's becomes aa once, 3 × 2 = 6; rescanning the inserted text would never
    // end.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aaaaaa"));
    QString text = QStringLiteral("x-y-z");
    // The return value counts the replacements, here the two dashes.
    EXPECT_EQ(ReplaceAllInPlace(text, QStringLiteral("-"), QStringLiteral("--")), 2);
    EXPECT_EQ(text, QStringLiteral("x--y--z"));
    // An empty pattern replaces nothing and reports 0.
    EXPECT_EQ(ReplaceAllInPlace(text, QString(), QStringLiteral("q")), 0);
}

TEST(StringUtils, SplitAndJoinAreInverse)
{
    struct Case { QString text; std::vector<QString> items; };
    const QString sep = QStringLiteral("\r\n");
    // An empty string splits into no items rather than one empty item. A lone separator gives two
    // empty items, and a trailing separator leaves an empty last item.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {sep, {QString(), QString()}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a"), QString()}},
    };
    for (const Case &c : cases) {
        // The stale entry shows that SplitString replaces the vector's contents rather than
        // appending; joined shows the same for JoinStrings.
        std::vector<QString> items = {QStringLiteral("stale")};
        SplitString(items, c.text, sep);
        EXPECT_EQ(items, c.items) << c.text.toStdString();
        QString joined = QStringLiteral("stale");
        JoinStrings(joined, items, sep);
        EXPECT_EQ(joined, c.text);
    }
    // Empty entries are skipped, so no doubled or edge separators appear.
    EXPECT_EQ(JoinNonEmpty({QString(), QStringLiteral("a"), QString(), QStringLiteral("b")}, QStringLiteral(",")),
              QStringLiteral("a,b"));
}

TEST(StringUtils, PartOfSpeechTags)
{
    EXPECT_EQ(ExpandPartOfSpeechTags(QStringLiteral("走る%ve 机%no")), QStringLiteral("走る【動詞】 机【名詞】"));
    // %av and %ad expand to the same bracketed text, and adjacent tags need nothing between them.
    EXPECT_EQ(ExpandPartOfSpeechTags(QStringLiteral("%av%ad")), QStringLiteral("【副詞】【副詞】"));
    QString text = QStringLiteral("%no机");
    // Returns true only when a tag was removed; the second call finds none, returns false and
    // leaves the text alone.
    EXPECT_TRUE(StripPartOfSpeechTags(text));
    EXPECT_EQ(text, QStringLiteral("机"));
    EXPECT_FALSE(StripPartOfSpeechTags(text));
    EXPECT_EQ(text, QStringLiteral("机"));
}

TEST(StringUtils, DateTimeText)
{
    // 0 stands for no time and yields a placeholder.
    EXPECT_EQ(FormatDateTime(0), QStringLiteral("<未設定>"));
    // Built in local time, so the expected text holds in any time zone.
    QDateTime local(QDate(2024, 5, 6), QTime(7, 8, 9)); // a Monday, local time
    EXPECT_EQ(FormatDateTime(local.toSecsSinceEpoch()), QStringLiteral("2024-05-06(月) 07:08:09"));
}

} // namespace
