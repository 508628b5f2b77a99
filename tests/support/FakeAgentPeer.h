#pragma once

#include "platform/AgentLink.h"
#include "platform/CopyDataServer.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <future>

// Stands in for the speech agent: receives its requests on a thread of its own, as the
// agent does in its own process, so a sender waiting for the acknowledgement on the test's
// thread is answered.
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
        CopyDataServer server;
        QObject::connect(&server, &CopyDataServer::MessageReceived, [this](const CopyDataMessage &message) {
            QMutexLocker lock(&mutex_);
            received_.append(message);
        });
        const bool listening = server.Listen(AgentLink::kReceiverName);
        listening_.set_value(listening);
        if (listening)
            exec();
    }

private:
    std::promise<bool> listening_;
    mutable QMutex mutex_;
    QList<CopyDataMessage> received_;
};
