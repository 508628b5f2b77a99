#include "editor/window/CBrowserPage.h"
#include "platform/ControlIds.h"
#include "tests/support/TestHttpServer.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kPageLoadMs = 30000;

TEST(BrowserPageWindowTest, LoadsItsWebViewAtTheFirstLookAndOpensATypedAddressOnEnter)
{
    // The page process refuses to start as root inside its sandbox, and the offscreen
    // platform has no GPU.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    TestHttpServer server;
    server.SetReply(200, "<html><body>dog</body></html>", {{"Content-Type", "text/html; charset=utf-8"}});

    CBrowserPage page;
    page.resize(500, 400);
    EXPECT_EQ(ControlIds::Find(&page, 1046), nullptr); // no web view before the tab is seen
    page.show();
    ASSERT_NE(ControlIds::Find(&page, 1046), nullptr);

    // Typed without its scheme: the box shows the page's own address once it is loaded.
    auto *address = ControlIds::FindAs<QLineEdit>(&page, 1102);
    const QString typed = QStringLiteral("127.0.0.1:%1/word").arg(server.Port());
    address->clear();
    QTest::keyClicks(address, typed);
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return address->text() == QStringLiteral("http://") + typed; }, kPageLoadMs))
        << address->text().toStdString();
    ASSERT_FALSE(server.Requests().isEmpty());
    EXPECT_EQ(server.Requests().at(0).Path(), QByteArray("/word"));
}

} // namespace
