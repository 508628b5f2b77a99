/*
 * Tests SplitQuotedList, which splits text at commas that lie outside bracket or quote pairs, and
 * StripNewline, which removes one final line end. Each split case gives the text, the pairs
 * string, whether the split should succeed, and the fields expected.
 */
#include "platform/TextUtils.h"

#include <gtest/gtest.h>

namespace {

// In pairs, each two characters are an opening and a closing character. "()''" pairs brackets and
// single quotes; an odd-length string such as "()'" makes the split fail whatever the text.
struct SplitCase
{
    QString text;
    QString pairs;
    bool ok;
    QStringList fields;
};

TEST(SplitQuotedList, SplitsAtCommasOutsidePairs)
{
    const QString skinPairs = QStringLiteral("()''");
    // Fields keep their spaces and their pair characters. Empty text gives one empty field. An
    // unclosed pair fails, while a closing bracket with no opener is plain text.
    const SplitCase cases[] = {
        {QStringLiteral("a,(b,c),'d,e'"), skinPairs, true,
         {QStringLiteral("a"), QStringLiteral("(b,c)"), QStringLiteral("'d,e'")}},
        {QStringLiteral("a,,b"), skinPairs, true, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a,"), skinPairs, true, {QStringLiteral("a"), QString()}},
        {QString(), skinPairs, true, {QString()}},
        {QStringLiteral(" 12, 1 ,x"), skinPairs, true, {QStringLiteral(" 12"), QStringLiteral(" 1 "), QStringLiteral("x")}},
        {QStringLiteral("a,(b,c"), skinPairs, false, {}},
        {QStringLiteral("'a,b"), skinPairs, false, {}},
        {QStringLiteral("a)b,c"), skinPairs, true, {QStringLiteral("a)b"), QStringLiteral("c")}},
        {QStringLiteral("a,b"), QStringLiteral("()'"), false, {}},
    };
    for (const SplitCase &c : cases) {
        // out starts with a stale entry, so the check shows it is replaced on success and left
        // empty on failure.
        QStringList out{QStringLiteral("stale")};
        EXPECT_EQ(SplitQuotedList(c.text, out, c.pairs), c.ok) << c.text.toStdString();
        EXPECT_EQ(out, c.fields) << c.text.toStdString();
    }
}

TEST(StripNewline, RemovesOnlyAFinalLineEnd)
{
    // Only "\n" or "\r\n" at the very end is removed. A lone final "\r" stays, and so does "\r" in
    // the middle.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("abc\r\n"), QStringLiteral("abc")},
        {QStringLiteral("abc\n"), QStringLiteral("abc")},
        {QStringLiteral("ab\rc"), QStringLiteral("ab\rc")},
        {QStringLiteral("abc\r"), QStringLiteral("abc\r")},
        {QStringLiteral("\n"), QString()},
    };
    for (const auto &[input, expected] : cases) {
        QString text = input;
        // The result is true for any non-empty text, even when nothing was removed, as with
        // "ab\rc".
        EXPECT_TRUE(StripNewline(text));
        EXPECT_EQ(text, expected);
    }
    QString empty;
    EXPECT_FALSE(StripNewline(empty));
}

} // namespace
