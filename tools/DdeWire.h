#pragma once

#include <QString>
#include <QtGlobal>

// The conversation between a dictionary client and a program that serves words, over a
// local socket in the user's runtime folder named after the service and the topic. Each
// transaction is one or two request frames (platform/CopyDataFrame: a code and a UTF-16
// text) answered by one reply frame:
//   poke:    kPoke with the item, then kPokeData with the text; kAck or kNack
//   request: kRequest with the item; kData with the reply text, or kNack
class DdeWire
{
public:
    enum Code : quint32 {
        kPoke = 1,
        kPokeData = 2,
        kRequest = 3,
        kAck = 16,
        kNack = 17,
        kData = 18,
    };

    // The longest text a client sends, in bytes of the Japanese Windows code page: the
    // limit the dictionary programs were written for.
    static constexpr int kMaxTextBytes = 1023;

    // The socket's file name in the runtime folder. Service and topic are compared without
    // regard to case, and neither can reach outside the folder or run into the other.
    static QString SocketName(const QString &service, const QString &topic);

    // The text cut, at a character boundary, to what kMaxTextBytes bytes of the code page hold.
    static QString CutToTextLimit(const QString &text);
};
