#include "browser/CSimpleBrowserDlg.h"
#include "platform/ControlIds.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using WindowRect = CSimpleBrowserDlg::WindowRect;

// Serves one small page on 127.0.0.1 to every request.
class LocalPageServer
{
public:
    explicit LocalPageServer(const QByteArray &html)
        : html_(html)
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { Answer(); });
        server_.listen(QHostAddress::LocalHost);
    }

    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/word").arg(server_.serverPort()); }

private:
    void Answer()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                              + QByteArray::number(html_.size()) + "\r\nConnection: close\r\n\r\n" + html_);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer server_;
    QByteArray html_;
};

class CSimpleBrowserDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The page process refuses to start as root inside its sandbox (CI runs as root),
        // and there is no GPU on the offscreen platform.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

    static WindowRect RectOf(const QPoint &place, const QSize &size)
    {
        return WindowRect{place.x(), place.y(), place.x() + size.width(), place.y() + size.height()};
    }
};

TEST_F(CSimpleBrowserDlgTest, OpensAtTheInitialRectangleOrAtTheDefaultSize)
{
    struct Case
    {
        WindowRect initial;
        bool placed;
        QPoint place;
        QSize size;
    };
    const Case cases[] = {
        {{100, 100, 900, 700}, true, {100, 100}, {800, 600}},
        {{50, 60, 0, 0}, true, {50, 60}, {640, 480}},
        {{-1, -1, -1, -1}, false, {}, {640, 480}},
        {{-1, 200, 900, 700}, false, {}, {640, 480}},
    };
    for (const Case &c : cases) {
        CSimpleBrowserDlg dialog;
        dialog.SetInitialRect(c.initial);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.size(), c.size) << c.initial.left << "," << c.initial.right;
        if (c.placed) {
            EXPECT_EQ(dialog.pos(), c.place) << c.initial.left << "," << c.initial.right;
        }
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Simple Browser"));
    }
}

TEST_F(CSimpleBrowserDlgTest, LaysOutItsControlsAndKeepsItsRectangle)
{
    CSimpleBrowserDlg dialog;
    dialog.SetInitialRect({100, 100, 900, 700});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.CurrentRect(), (WindowRect{100, 100, 900, 700}));

    dialog.resize(700, 400);
    const struct
    {
        int id;
        QRect geometry;
    } expected[] = {
        {CSimpleBrowserDlg::IDC_EDIT_ADDRESS, {5, 5, 550, 22}},
        {CSimpleBrowserDlg::IDC_BUTTON_GO, {565, 5, 50, 22}},
        {CSimpleBrowserDlg::IDCLOSE_BUTTON, {625, 5, 70, 22}},
        {CSimpleBrowserDlg::IDC_EXPLORER, {0, 32, 700, 368}},
    };
    for (const auto &e : expected) {
        QWidget *control = ControlIds::Find(&dialog, e.id);
        ASSERT_NE(control, nullptr) << e.id;
        EXPECT_EQ(control->geometry(), e.geometry) << e.id;
    }
    EXPECT_EQ(dialog.CurrentRect(), RectOf(dialog.pos(), {700, 400}));

    dialog.move(30, 40);
    EXPECT_EQ(dialog.CurrentRect(), (WindowRect{30, 40, 730, 440}));

    // Sizes stay within what the window can be dragged to.
    dialog.resize(2000, 2000);
    EXPECT_EQ(dialog.size(), QSize(1280, 1024));
    dialog.resize(10, 10);
    EXPECT_EQ(dialog.size(), QSize(160, 120));

    // Closing hides the window for its creator to reuse.
    ControlIds::FindAs<QPushButton>(&dialog, CSimpleBrowserDlg::IDCLOSE_BUTTON)->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CSimpleBrowserDlgTest, ShowsTheWebPageOfItsAddress)
{
    LocalPageServer server("<html><head><title>apple の意味</title></head><body>りんご</body></html>");

    // As its creator does: the window is shown, the address set and the go command run.
    CSimpleBrowserDlg dialog;
    dialog.show();
    dialog.SetAddress(server.Url());
    dialog.OnGo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Browser()->title() == QStringLiteral("apple の意味"); }, 30000))
        << dialog.Browser()->title().toStdString();
    EXPECT_EQ(dialog.Browser()->url(), QUrl(server.Url()));

    // An address set before the window opens is gone to when it opens.
    CSimpleBrowserDlg second;
    second.SetAddress(server.Url());
    second.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.Browser()->title() == QStringLiteral("apple の意味"); }, 30000))
        << second.Browser()->title().toStdString();
}

} // namespace
