#pragma once

#include <QList>
#include <QString>

// Whether a message bus answers, asked with a deadline before the bus library connects to
// it. The library waits for a bus's greeting and for the answer to its first message without
// a limit of ours: a bus daemon that is stopped, hung, or a socket that takes connections and
// never answers would hold it, and with it every other bus connection of the program.
// The probe greets the bus as the library would (authentication, then the Hello every client
// sends first) and counts only a whole answer to the Hello within the deadline as a bus that
// answers: a bus that signs in and then falls silent, or sends part of a message, would hold
// the library all the same.
class DBusProbe
{
public:
    // True when the bus at address answers within timeoutMs. Addresses of a kind not reached
    // through a local socket are left to the library (true); an address naming nothing that
    // can be connected to is false.
    static bool Answers(const QString &address, int timeoutMs);

    // The descriptors of this process connected to the bus at address (its local sockets).
    static QList<int> SocketsTo(const QString &address);
};
