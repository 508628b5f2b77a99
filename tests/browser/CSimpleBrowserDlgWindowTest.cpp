#include "browser/CSimpleBrowserDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/AnswerMessageBoxes.h"
#include "tools/HelpManual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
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

// What a script in the shown page gives back, once it has run.
QVariant RunScript(CSimpleBrowserDlg &dialog, const QString &script)
{
    QVariant result;
    bool done = false;
    dialog.Browser()->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << script.toStdString();
    return result;
}

// Waits until the page of that title has loaded, its style sheets too.
bool WaitForPage(CSimpleBrowserDlg &dialog, const QString &title)
{
    const bool shown = QTest::qWaitFor(
        [&] {
            return dialog.Browser()->title() == title
                && RunScript(dialog, QStringLiteral("document.readyState")).toString() == QStringLiteral("complete");
        },
        30000);
    EXPECT_TRUE(shown) << "waited for " << title.toStdString() << ", got " << dialog.Browser()->title().toStdString();
    return shown;
}

void WriteFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

// Where the desktop has no browser, the programs hand this window a page of their manual
// (its address, as the address field takes it): the page shows with its style sheet, its
// links lead to the other pages, and the page's menu leads back.
TEST_F(CSimpleBrowserDlgTest, ShowsTheInstalledManualWithItsStyleAndLinks)
{
    // Any message box on the way is a refusal, which is taken down and kept to be told.
    QStringList refusals;
    QTimer refusalWatch;
    refusalWatch.callOnTimeout([&refusals] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            refusals << box->text();
            box->reject();
        }
    });
    refusalWatch.start(10);

    CSimpleBrowserDlg dialog;
    dialog.SetAddress(HelpPageUrl(QStringLiteral("top.html")).toString());
    dialog.show();
    ASSERT_TRUE(WaitForPage(dialog, QStringLiteral("Zelvo 7 ヘルプ"))) << refusals.join(u'|').toStdString();
    EXPECT_EQ(RunScript(dialog, QStringLiteral("getComputedStyle(document.querySelector('h1')).borderBottomWidth")).toString(),
              QStringLiteral("3px"))
        << "manual.css applies";

    // Followed by a key, as the learner follows it: the engine lets "back" return only
    // over pages that the learner went to himself.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    RunScript(dialog, QStringLiteral("document.querySelector('a[href=\"modes.html\"]').focus(); true"));
    QTest::keyClick(dialog.Browser()->focusProxy(), Qt::Key_Return);
    ASSERT_TRUE(WaitForPage(dialog, QStringLiteral("学習モード - Zelvo 7 ヘルプ")));
    EXPECT_EQ(dialog.Browser()->url().fileName(), QStringLiteral("modes.html"));

    // The way back is in the page's menu, which speaks Japanese.
    emit dialog.Browser()->customContextMenuRequested(QPoint(20, 20));
    QMenu *menu = dialog.findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("戻る"), QStringLiteral("進む"), QStringLiteral("再読み込み"), QString(),
                                  QStringLiteral("コピー"), QStringLiteral("すべて選択")}));
    menu->actions().first()->trigger();
    menu->close();
    ASSERT_TRUE(WaitForPage(dialog, QStringLiteral("Zelvo 7 ヘルプ")));

    // A further page asked for by the program, in the window that is open.
    dialog.SetAddress(HelpPageUrl(QStringLiteral("study.html")).toLocalFile());
    dialog.OnGo();
    WaitForPage(dialog, QStringLiteral("問題集の選び方と学習の流れ - Zelvo 7 ヘルプ"));
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'|').toStdString();
}

// Of the disk, the window shows the manual's folder alone: an address of another file is
// refused with the message however it is written, and so is a link of a manual page that
// leads out of it, through ".." or a symbolic link; a style sheet out there is not loaded.
TEST_F(CSimpleBrowserDlgTest, ShowsNoFileOutsideTheManual)
{
    QTemporaryDir disk;
    ASSERT_TRUE(disk.isValid());
    const QString manual = disk.filePath(QStringLiteral("share/zel7/manual"));
    ASSERT_TRUE(QDir().mkpath(manual));
    const QString outside = disk.filePath(QStringLiteral("secret.html"));
    WriteFile(outside, "<html><head><title>secret</title></head><body>secret</body></html>");
    WriteFile(disk.filePath(QStringLiteral("secret.css")), "body { color: rgb(1, 2, 3) !important; }");
    ASSERT_TRUE(QFile::link(outside, manual + QStringLiteral("/escape.html")));
    WriteFile(manual + QStringLiteral("/top.html"),
              "<html><head><title>top</title><link rel=\"stylesheet\" href=\"../../../secret.css\"></head><body>"
              "<a id=\"up\" href=\"../../../secret.html\">up</a> <a id=\"link\" href=\"escape.html\">link</a> "
              "<a id=\"absolute\" href=\"" + QUrl::fromLocalFile(outside).toEncoded() + "\">absolute</a></body></html>");

    CSimpleBrowserDlg dialog(nullptr, manual);
    dialog.SetAddress(QUrl::fromLocalFile(manual + QStringLiteral("/top.html")).toString());
    dialog.show();
    ASSERT_TRUE(WaitForPage(dialog, QStringLiteral("top")));
    EXPECT_EQ(RunScript(dialog, QStringLiteral("getComputedStyle(document.body).color")).toString(),
              QStringLiteral("rgb(0, 0, 0)"))
        << "the style sheet outside the manual is not loaded";

    QStringList messages;
    for (const QString &address : QStringList{QUrl::fromLocalFile(outside).toString(), outside,
                                   manual + QStringLiteral("/../../../secret.html"),
                                   QUrl::fromLocalFile(manual + QStringLiteral("/escape.html")).toString(),
                                   QStringLiteral("file:///etc/passwd")}) {
        messages.clear();
        AnswerMessageBoxes(&messages, {QMessageBox::Ok});
        dialog.SetAddress(address);
        dialog.OnGo();
        ASSERT_EQ(messages.size(), 1) << address.toStdString();
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("表示できるのは Web ページ"))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(address)) << messages[0].toStdString();
    }

    auto *page = dialog.Browser()->page();
    const struct
    {
        const char *link;
        QString shown;
    } links[] = {{"up", outside}, {"link", manual + QStringLiteral("/escape.html")}, {"absolute", outside}};
    for (const auto &l : links) {
        messages.clear();
        AnswerMessageBoxes(&messages, {QMessageBox::Ok});
        RunScript(dialog, QStringLiteral("document.getElementById('%1').click(); true").arg(QLatin1String(l.link)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 30000)) << l.link;
        EXPECT_TRUE(messages.value(0).endsWith(l.shown)) << messages.value(0).toStdString();
    }
    EXPECT_EQ(page->title(), QStringLiteral("top"));
    EXPECT_EQ(page->url(), QUrl::fromLocalFile(QFileInfo(manual).canonicalFilePath() + QStringLiteral("/top.html")));
}

} // namespace
