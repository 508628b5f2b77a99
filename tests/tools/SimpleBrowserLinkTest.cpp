/*
 * Checks SimpleBrowserLink's text forms. A window place and an address go into an argument list
 * and come back unchanged, and a rect line is written and parsed back the same way. Malformed
 * input is refused and leaves the output untouched. A link whose program cannot start reports that
 * it is not open, and Go and Close may still be called on it.
 */
#include "tools/SimpleBrowserLink.h"

#include <gtest/gtest.h>

namespace {

TEST(SimpleBrowserLink, ThePlaceAndTheAddressGoOverAndBackWhole)
{
    const BrowserWindowRect place{100, 100, 900, 700};
    // Percent escapes, & and a space must all survive the round trip.
    const QString address = QStringLiteral("https://dict.example/search?q=%E3%81%82&x=1 2");
    BrowserWindowRect readPlace;
    QString readAddress;
    ASSERT_TRUE(SimpleBrowserLink::ReadArguments(SimpleBrowserLink::Arguments(place, address), readPlace, readAddress));
    EXPECT_EQ(readPlace, place);
    EXPECT_EQ(readAddress, address);
    // Two arguments are too few.
    EXPECT_FALSE(SimpleBrowserLink::ReadArguments({QStringLiteral("1"), QStringLiteral("2")}, readPlace, readAddress));
    // A first coordinate that is not a number makes the whole list invalid.
    EXPECT_FALSE(SimpleBrowserLink::ReadArguments(
        {QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), address}, readPlace,
        readAddress));

    const BrowserWindowRect unplaced;
    BrowserWindowRect reported;
    // A default, unplaced rect must round-trip as well as a real one.
    ASSERT_TRUE(SimpleBrowserLink::ReadRectLine(SimpleBrowserLink::RectLine(unplaced).trimmed(), reported));
    EXPECT_EQ(reported, unplaced);
    ASSERT_TRUE(SimpleBrowserLink::ReadRectLine(SimpleBrowserLink::RectLine(place).trimmed(), reported));
    EXPECT_EQ(reported, place);
    for (const char *line : {"", "rect 1 2 3", "size 1 2 3 4", "rect 1 2 3 x"})
        EXPECT_FALSE(SimpleBrowserLink::ReadRectLine(line, reported)) << line;
    // The refused lines left reported as it was after the last successful read.
    EXPECT_EQ(reported, place);
}

TEST(SimpleBrowserLink, AProgramThatCannotStartOpensNothing)
{
    SimpleBrowserLink link(QStringLiteral("/nonexistent/ZelBrowser"));
    EXPECT_FALSE(link.Open(BrowserWindowRect{}, QStringLiteral("https://example.invalid/")));
    EXPECT_FALSE(link.IsOpen());
    link.Go(QStringLiteral("https://example.invalid/")); // nothing to send to
    link.Close();
}

} // namespace
