#pragma once

#include "platform/CopyDataFrame.h"
#include "platform/RuntimeDir.h"
#include "tests/support/FrameServing.h"
#include "tools/DdeWire.h"

#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <utility>
#include <vector>

// A program serving one service and topic, in a thread of its own so that a client
// blocking on the test's thread still gets its answers. It records the texts poked into
// it and answers requests from a table. Configure it before Start.
class FakeDdePeer : public QThread
{
public:
    struct Poke
    {
        QString item;
        QString text;
    };

    FakeDdePeer(QString service, QString topic)
        : service_(std::move(service))
        , topic_(std::move(topic))
    {
    }

    ~FakeDdePeer() override
    {
        quit();
        wait();
    }

    void SetReply(const QString &item, const QString &text) { replies_.insert(item, text); }
    // Takes transactions but never answers them.
    void SetSilent(bool silent) { silent_ = silent; }
    void SetRefusePokes(bool refuse) { refusePokes_ = refuse; }

    // Starts the thread; the peer serves once delayMs have passed. Without a delay it
    // serves when Start returns.
    void Start(int delayMs = 0)
    {
        delayMs_ = delayMs;
        start();
        if (delayMs == 0)
            listening_.acquire();
    }

    std::vector<Poke> Pokes() const
    {
        QMutexLocker lock(&mutex_);
        return pokes_;
    }

protected:
    void run() override
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        QHash<QLocalSocket *, QString> pokedItems;
        ServeFrames(server, [this, &pokedItems](QLocalSocket *socket, const CopyDataMessage &message) {
            Answer(socket, message, pokedItems[socket]);
        });
        auto listen = [&] {
            const QString path = RuntimeDir::FilePath(DdeWire::SocketName(service_, topic_));
            QLocalServer::removeServer(path);
            server.listen(path);
            listening_.release();
        };
        if (delayMs_ > 0)
            QTimer::singleShot(delayMs_, listen);
        else
            listen();
        exec();
    }

private:
    void Answer(QLocalSocket *socket, const CopyDataMessage &message, QString &pokedItem)
    {
        QByteArray reply;
        switch (message.code) {
        case DdeWire::kPoke:
            pokedItem = message.text;
            return;
        case DdeWire::kPokeData: {
            QMutexLocker lock(&mutex_);
            pokes_.push_back({pokedItem, message.text});
            reply = CopyDataFrame::Encode(refusePokes_ ? DdeWire::kNack : DdeWire::kAck, QString());
            break;
        }
        case DdeWire::kRequest:
            reply = replies_.contains(message.text) ? CopyDataFrame::Encode(DdeWire::kData, replies_.value(message.text))
                                                    : CopyDataFrame::Encode(DdeWire::kNack, QString());
            break;
        default:
            return;
        }
        if (!silent_)
            socket->write(reply);
    }

    QString service_;
    QString topic_;
    QHash<QString, QString> replies_;
    bool silent_ = false;
    bool refusePokes_ = false;
    int delayMs_ = 0;
    QSemaphore listening_;
    mutable QMutex mutex_;
    std::vector<Poke> pokes_;
};

// The pokes a peer received as item and text, to compare with a list of pairs.
using Pokes = std::vector<std::pair<QString, QString>>;

inline Pokes PokesOf(const FakeDdePeer &peer)
{
    Pokes out;
    for (const FakeDdePeer::Poke &poke : peer.Pokes())
        out.emplace_back(poke.item, poke.text);
    return out;
}
