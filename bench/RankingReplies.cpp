// The ranking exchange against hostile servers on 127.0.0.1, each its own process: a reply
// cut off in the middle, a reply of 100 MB and a reply sent one byte a second. For each it
// prints what the exchange said, whether anything stored changed, how long it took, the
// longest the event loop went without turning (what a window would feel) and the peak
// memory of the program. Run by hand (it takes about half a minute):
//
//   zel_bench_ranking_replies

#include "BenchMemory.h"
#include "db/PointInfoFile.h"
#include "planning/ranking/RankingUpdate.h"
#include "tests/support/MemoryCredentialStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The "huge" server streams this many newline bytes: 100 × 1024 × 1024 = 104,857,600, which is
// 1,600 writes of 64 KiB.
constexpr qint64 kHugeBytes = 100LL * 1024 * 1024;

// Answers every request the way the mode says, until it is killed.
int Serve(const QString &mode)
{
    QTcpServer server;
    // Port 0 lets the system choose a free port. On failure the process exits with 1 before
    // printing anything, so the parent sees no port and gives up after its 10 s wait.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    std::printf("%d\n", server.serverPort());
    // stdout is a pipe to the parent, so without this flush the port line could stay buffered. The
    // parent's waitForReadyRead would then time out.
    std::fflush(stdout);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        // One newConnection signal may stand for several queued connections, so all of them are
        // taken here.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, mode] {
                // The reply waits for the blank line that ends the request headers. The "answered"
                // property makes each socket answer once, even if later chunks also contain the
                // terminator.
                if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                if (mode == QLatin1String("cut")) {
                    // The headers promise 40 body bytes, but only 19 are sent ("rank=12\n" is 8
                    // and "newpoint=98" is 11) before the close. The client therefore gets a body
                    // cut short of its declared length.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\nrank=12\nnewpoint=98");
                    socket->disconnectFromHost();
                    return;
                }
                // The huge and slow replies carry no Content-Length, so their body ends only when
                // the connection does.
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                // The counter is shared by lambdas that outlive this call, so it lives on the heap
                // as long as any of them holds it.
                auto sent = std::make_shared<qint64>(0);
                if (mode == QLatin1String("huge")) {
                    auto more = [socket, sent] {
                        // At most 64 KiB is queued in the socket at a time, which keeps the
                        // server's memory bounded. bytesWritten calls this again as the queue
                        // drains, until kHugeBytes have gone or the client is gone.
                        while (*sent < kHugeBytes && socket->state() == QAbstractSocket::ConnectedState
                               && socket->bytesToWrite() < 65536) {
                            const qint64 written = socket->write(QByteArray(65536, '\n'));
                            if (written <= 0)
                                return;
                            *sent += written;
                        }
                    };
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
                    // If the client closes early, this reports how far the stream got, on stderr,
                    // which the parent forwards to the console.
                    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [sent] {
                        std::fprintf(stderr, "  the server had sent %lld bytes when the client closed\n",
                                     static_cast<long long>(*sent));
                    });
                    // This first call fills the queue; every later round starts from bytesWritten.
                    more();
                } else {
                    // The 30-byte body (7 + 8 + 15) takes 30 seconds at one byte a second, longer
                    // than the 20 s the exchange is allowed.
                    const QByteArray body = "rank=1\nusers=2\nnewpoint=98765\n";
                    // The timer is parented to the socket, so it dies with it when deleteLater
                    // runs on disconnect.
                    auto *timer = new QTimer(socket);
                    QObject::connect(timer, &QTimer::timeout, socket, [socket, sent, body] {
                        // This writes the byte at index *sent, then advances it. Once all 30 bytes
                        // are out, the timer keeps firing but writes nothing.
                        if (*sent < body.size())
                            socket->write(body.mid((*sent)++, 1));
                    });
                    timer->start(1000);
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // The loop runs until the parent kills the process.
    return QCoreApplication::exec();
}

void Exchange(const QString &mode, const QString &program, const QString &folder)
{
    QProcess server;
    // The server's stderr goes straight to the console, while its stdout stays readable here for
    // the port line.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(program, {QStringLiteral("--serve"), mode});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the %s server did not start\n", qPrintable(mode));
        return;
    }
    // If the line is not a number, toInt gives 0 and the client connects to port 0.
    const int port = server.readLine().trimmed().toInt();

    MemoryCredentialStore store;
    PointInfoFile file(store);
    PointInfo &record = file.At(file.AddRecord(QStringLiteral("hanako")));
    record.SetRankingId(QStringLiteral("hana"));
    record.SetRankingPassword(QStringLiteral("secret"));
    record.PendingTotal().SetPoints(50);
    record.ServerTotal().SetPoints(1400);
    record.SetTotalRank(20);
    // This snapshot of the record before the exchange is compared with its bytes after, to tell
    // whether anything stored changed.
    const PointInfo::Bytes before = record.ToBytes();
    // The file name differs per mode, so a file written by an earlier mode never counts for a
    // later one.
    const QString path = folder + QStringLiteral("/irank-") + mode + QStringLiteral(".dat");

    // A timer standing for the window: how long did the loop go without turning?
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    // The tick can only fire while something turns the event loop during Run. restart() returns
    // the milliseconds since the previous tick, so longestGap ends as the longest stretch with no
    // turn; with a 10 ms interval it never goes much below 10.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    tick.start(10);

    QElapsedTimer clock;
    clock.start();
    // 20000 ms is the 20 s limit announced in the heading main prints.
    RankingUpdate update({file, path, QStringLiteral("hanako")}, QStringLiteral("http://127.0.0.1:%1").arg(port),
                         20000);
    const bool ok = update.Run(true, QDateTime::currentSecsSinceEpoch());
    const qint64 took = clock.elapsed();
    tick.stop();
    // The record is looked up again by name, so the report shows what the file holds after Run.
    const PointInfo &after = file.At(file.Find(QStringLiteral("hanako")));
    std::printf("%-5s  %-8s  message \"%s\"  record %s  file %s  %6.1f s  loop gap %lld ms  peak %.0f MB\n",
                qPrintable(mode), ok ? "SUCCESS" : "failed",
                update.Notices().empty() ? "" : qPrintable(update.Notices().front().text),
                after.ToBytes() == before ? "unchanged" : "CHANGED", QFile::exists(path) ? "WRITTEN" : "not written",
                double(took) / 1000.0, static_cast<long long>(longestGap), OwnPeakMegabytes());
    std::fflush(stdout);
    server.kill();
    // The killed server is reaped before the next mode starts its own.
    server.waitForFinished();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Called with "--serve <mode>", the same program becomes the hostile server that Exchange
    // starts as a child.
    if (args.size() == 3 && args[1] == QLatin1String("--serve"))
        return Serve(args[2]);
    // One temporary folder serves all three modes and is removed when main returns.
    QTemporaryDir dir;
    std::printf("ranking exchange against hostile replies (whole exchange limited to 20 s)\n");
    for (const char *mode : {"cut", "huge", "slow"})
        Exchange(QString::fromLatin1(mode), app.applicationFilePath(), dir.path());
    return 0;
}
