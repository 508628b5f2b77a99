#pragma once

#include "platform/CopyDataFrame.h"

#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <functional>
#include <memory>

// Hands every frame that the server's connections send to onMessage, with the connection it
// came on, as the programs' receivers read them: a connection's bytes are put together into
// frames however they arrive.
inline void ServeFrames(QLocalServer &server,
                        const std::function<void(QLocalSocket *, const CopyDataMessage &)> &onMessage)
{
    auto readers = std::make_shared<QHash<QLocalSocket *, CopyDataFrameReader>>();
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, readers, onMessage] {
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, readers, onMessage] {
                CopyDataFrameReader &reader = (*readers)[socket];
                reader.Append(socket->readAll());
                CopyDataMessage message;
                while (reader.Next(&message) == CopyDataFrameReader::Status::Message)
                    onMessage(socket, message);
            });
        }
    });
}
