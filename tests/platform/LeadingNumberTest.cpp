/*
 * Checks that LeadingInt64 and LeadingInt read a leading number as atoi does, skipping blanks and
 * taking one sign right before the digits, and clamp a value beyond their type's range to its
 * nearest end.
 */
#include "platform/LeadingNumber.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(LeadingNumber, ReadsAsAtoiAndSaturates)
{
    struct Case { const char16_t *text; qint64 as64; int asInt; };
    const Case cases[] = {
        {u"350ms", 350, 350}, {u"abc", 0, 0}, {u"", 0, 0}, {u"  \t-42x", -42, -42}, {u"+7", 7, 7},
        {u"- 5", 0, 0}, {u"99999999999", 99999999999LL, 2147483647}, {u"-99999999999", -99999999999LL, -2147483647 - 1},
        {u"99999999999999999999999", 9223372036854775807LL, 2147483647},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LeadingInt64(QStringView(c.text)), c.as64) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(LeadingInt(QStringView(c.text)), c.asInt) << QString::fromUtf16(c.text).toStdString();
    }
}

} // namespace
