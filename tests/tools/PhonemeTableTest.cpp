/*
 * Checks PhonemeTable::Lookup: known names give their fixed codes. Anything else gives 255,
 * including lower case, a stress digit the name does not take, and the empty string.
 */
#include "tools/PhonemeTable.h"

#include <gtest/gtest.h>

namespace {

TEST(PhonemeTable, NamesGiveTheirFixedCodesAndAnythingElse255)
{
    const PhonemeTable table;
    const struct
    {
        const char *name;
        int code;
    } cases[] = {
        {"AA0", 0},   {"AH1", 7},   {"AY2", 17},  {"B", 18},   {"E", 22},   {"EH0", 23},
        {"ER1", 27},  {"IY2", 40},  {"Y", 41},    {"JH", 42},  {"NG", 47},  {"OY2", 53},
        {"SPC", 58},  {"T", 59},    {"UW2", 66},  {"ZH", 70},
        {"XX", 255},  {"aa0", 255}, {"E0", 255},  {"AA3", 255}, {"", 255},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table.Lookup(QString::fromLatin1(c.name)), c.code) << c.name;
}

} // namespace
