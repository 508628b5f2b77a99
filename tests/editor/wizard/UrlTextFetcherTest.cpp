/*
 * Tests UrlTextFetcher, which fetches a page through a module that LateModule loads from disk by
 * name and entry point. One test builds a program folder with a lib/zel7 folder beside bin,
 * holding no module, a text file or a library without the entry. It expects every Start to fail at
 * once, with no Finished signal and no request sent. The other tests use the installed module
 * against TestHttpServer. They check a whole fetch and a silent server ended by cancel or by the
 * stall limit, with Finished emitted once. They also check a fetcher destroyed mid-request, which
 * must emit nothing.
 */
#include "editor/window/LateModule.h"
#include "editor/wizard/UrlTextFetcher.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WaitForSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each signal wait gives up after 10 seconds, so a hung fetch fails the test and does not block
// it.
constexpr int kWaitMs = 10000;

QUrl Url(const TestHttpServer &server)
{
    return QUrl(server.Address() + QStringLiteral("/page"));
}

// A program folder with a lib/zel7/zel_urlfetch.so beside it that is not the fetch module
// (or with none): the editor installed with its module lost or broken.
TEST(UrlTextFetcherTest, WithoutItsModuleEveryStartFailsAtOnceAndNothingCrashes)
{
    struct Case
    {
        const char *what;
        QString moduleCopiedFrom; // empty: no file at all
        QByteArray moduleBytes;   // when not copied
    };
    const Case cases[] = {
        {"no module", QString(), QByteArray()},
        {"not a library", QString(), "text"},
        {"a library without the entry", qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/../fake-zellib/ZelLib.dll"),
         QByteArray()},
    };
    TestHttpServer server;
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // LateModule is given the bin folder, and the module is placed in lib/zel7 beside it.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")) && QDir(dir.path()).mkpath(QStringLiteral("lib/zel7")));
        const QString modulePath = dir.filePath(QStringLiteral("lib/zel7/zel_urlfetch.so"));
        if (!c.moduleCopiedFrom.isEmpty()) {
            ASSERT_TRUE(QFile::copy(c.moduleCopiedFrom, modulePath)) << c.what;
        } else if (!c.moduleBytes.isEmpty()) {
            QFile file(modulePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.moduleBytes);
        }
        LateModule module(dir.filePath(QStringLiteral("bin")), QStringLiteral("zel_urlfetch"), "ZelCreatePageFetch");
        // The reason is kept for every fetcher after the first.
        for (int attempt = 0; attempt < 2; ++attempt) {
            UrlTextFetcher fetcher(module);
            QSignalSpy finished(&fetcher, &UrlTextFetcher::Finished);
            // Start returns false at once, before any request, because the module cannot be used.
            EXPECT_FALSE(fetcher.Start(Url(server))) << c.what;
            EXPECT_FALSE(fetcher.IsRunning()) << c.what;
            EXPECT_FALSE(fetcher.Succeeded()) << c.what;
            // The failure text names the module file so the reason can be traced to it.
            EXPECT_TRUE(fetcher.Failure().contains(QStringLiteral("zel_urlfetch.so"))) << c.what << " "
                                                                                        << fetcher.Failure().toStdString();
            fetcher.Cancel();
            // Cancel on a fetcher that never started must not emit Finished.
            EXPECT_EQ(finished.count(), 0) << c.what;
        }
    }
    // No case ever reaches the server.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(UrlTextFetcherTest, TheInstalledModuleFetchesAPage)
{
    TestHttpServer server;
    server.SetReply(200, "alpha beta", {{"Content-Type", "text/plain; charset=utf-8"}});
    // The default constructor uses the installed module.
    UrlTextFetcher fetcher;
    QSignalSpy finished(&fetcher, &UrlTextFetcher::Finished);
    ASSERT_TRUE(fetcher.Start(Url(server))) << fetcher.Failure().toStdString();
    EXPECT_TRUE(fetcher.IsRunning());
    // Finished comes asynchronously, so the test waits for it and then checks the results.
    ASSERT_TRUE(WaitForSignals(finished, 1, kWaitMs));
    EXPECT_FALSE(fetcher.IsRunning());
    EXPECT_TRUE(fetcher.Succeeded()) << fetcher.Failure().toStdString();
    EXPECT_EQ(fetcher.Body(), QByteArray("alpha beta"));
    EXPECT_EQ(fetcher.ContentType(), QByteArray("text/plain; charset=utf-8"));
    EXPECT_EQ(server.Requests().size(), 1);
}

// A server that never answers: the fetch ends when the maker cancels it or when nothing has
// moved for the stall time, as failed, and once.
TEST(UrlTextFetcherTest, ASilentServerEndsByCancelOrStall)
{
    TestHttpServer server;
    server.SetSilent(true);
    for (const bool cancel : {true, false}) {
        UrlTextFetcher fetcher;
        // The byte limit stays at its default, and the stall limit is set to 300 so the
        // uncancelled pass ends soon.
        fetcher.SetLimits(UrlTextFetcher::kMaxBytes, 300);
        QSignalSpy finished(&fetcher, &UrlTextFetcher::Finished);
        QSignalSpy received(&server, &TestHttpServer::RequestReceived);
        ASSERT_TRUE(fetcher.Start(Url(server)));
        // Cancel is sent only after the server has the request, so it stops a running fetch.
        ASSERT_TRUE(WaitForSignals(received, 1, kWaitMs));
        if (cancel)
            fetcher.Cancel();
        EXPECT_TRUE(WaitForSignals(finished, 1, kWaitMs)) << cancel;
        EXPECT_FALSE(fetcher.IsRunning()) << cancel;
        EXPECT_FALSE(fetcher.Succeeded()) << cancel;
        EXPECT_TRUE(fetcher.Body().isEmpty()) << cancel;
        // Cancel leaves the exact text "cancelled"; a stall only has to leave some reason.
        if (cancel)
            EXPECT_EQ(fetcher.Failure(), QStringLiteral("cancelled"));
        else
            EXPECT_FALSE(fetcher.Failure().isEmpty());
        // Finished is emitted exactly once on either path.
        EXPECT_EQ(finished.count(), 1) << cancel;
    }
}

// Gone while its request runs (the wizard closed under it): the request ends with it.
TEST(UrlTextFetcherTest, AFetcherDeletedWhileRunningEndsItsRequestQuietly)
{
    TestHttpServer server;
    server.SetSilent(true);
    QSignalSpy received(&server, &TestHttpServer::RequestReceived);
    // The fetcher lives in a unique_ptr so it can be destroyed while its request is still open.
    auto fetcher = std::make_unique<UrlTextFetcher>();
    ASSERT_TRUE(fetcher->Start(Url(server)));
    ASSERT_TRUE(WaitForSignals(received, 1, kWaitMs));
    int finished = 0;
    // The counter is connected after Start, so any Finished the destruction causes would be seen.
    QObject::connect(fetcher.get(), &UrlTextFetcher::Finished, [&] { ++finished; });
    fetcher.reset();
    // Queued signals are delivered here, so a late Finished would be counted before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
}

} // namespace
