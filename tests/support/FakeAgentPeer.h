#pragma once

#include "platform/AgentLink.h"
#include "platform/CopyDataFrame.h"
#include "platform/RuntimeDir.h"
#include "tests/support/FrameServing.h"

#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <future>

// Stands in for the speech agent: receives its requests on a thread of its own, as the
// agent does in its own process, so a sender waiting for the acknowledgement on the test's
// thread is answered. It speaks the agent's wire itself: the agent's receiver is the agent
// program's, which the other programs' tests do not link.
class FakeAgentPeer : public QThread
{
public:
    ~FakeAgentPeer() override
    {
        quit();
        wait();
    }

    // Starts listening under the agent's name; returns once it does.
    bool Listen()
    {
        std::future<bool> listening = listening_.get_future();
        start();
        return listening.get();
    }

    QList<CopyDataMessage> Received() const
    {
        QMutexLocker lock(&mutex_);
        return received_;
    }

protected:
    void run() override
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        ServeFrames(server, [this](QLocalSocket *socket, const CopyDataMessage &message) {
            Record(message);
            socket->write(&CopyDataFrame::kAcknowledgement, 1);
        });
        const QString path = RuntimeDir::FilePath(AgentLink::kReceiverName);
        QLocalServer::removeServer(path);
        const bool listening = !path.isEmpty() && server.listen(path);
        listening_.set_value(listening);
        if (listening)
            exec();
    }

private:
    void Record(const CopyDataMessage &message)
    {
        QMutexLocker lock(&mutex_);
        received_.append(message);
    }

    std::promise<bool> listening_;
    mutable QMutex mutex_;
    QList<CopyDataMessage> received_;
};
