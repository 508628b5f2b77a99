#include "tools/SimpleBrowserLink.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real program, started as the study window starts it, on the offscreen platform.
class ZelBrowserProgram : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

    SimpleBrowserLink link{qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/ZelBrowser")};
};

TEST_F(ZelBrowserProgram, OpensAtItsPlaceTakesMoreAddressesAndReportsWhereItStoodWhenClosed)
{
    // A place without a size: the window takes its default size there, and says so.
    const BrowserWindowRect place{100, 120, -1, -1};
    const BrowserWindowRect opened{100, 120, 740, 600};
    // A page that is not there still makes a window; no network is needed.
    ASSERT_TRUE(link.Open(place, QStringLiteral("http://127.0.0.1:9/word")));
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.HasRect());
    link.Go(QStringLiteral("http://127.0.0.1:9/other"));
    link.Go(QStringLiteral("http://127.0.0.1:9/a\nb")); // never sent: one address per line
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.CurrentRect() == opened; }, 30000));
    EXPECT_TRUE(link.IsOpen());

    QSignalSpy closed(&link, &SimpleBrowserLink::Closed);
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(link.CurrentRect(), opened) << "kept for the next window";
}

TEST_F(ZelBrowserProgram, RefusesToStartWithoutItsPlaceAndAddress)
{
    QProcess program;
    program.start(qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/ZelBrowser"), {QStringLiteral("x")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 2);
}

} // namespace
