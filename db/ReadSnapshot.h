#pragma once

#include "db/ScopedBusyTimeout.h"
#include "db/sqliteplus/Connection.h"

#include <optional>

// Holds a read transaction on a connection of the UI thread while a window reads what it
// shows, begun with a short patience. While another program holds the database (it writes
// its commit, or keeps an exclusive lock), the snapshot is not taken and the window keeps
// what it showed instead of waiting the busy time-out at each of its reads; once taken, no
// read inside it waits, as the read lock is held until the snapshot ends. Inside a
// transaction already open on the connection nothing is begun: that one reads.
//
// Writes do not belong inside: the connection waits no longer than the patience while the
// snapshot lasts, and a transaction of their own cannot begin inside this one.
class ReadSnapshot
{
public:
    ReadSnapshot(sqliteplus::Connection &connection, int patienceMsec);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    // False: another program held the database through the whole patience.
    bool Taken() const { return taken_; }
    // Gives the read lock back before the end of the scope.
    void End();

private:
    sqliteplus::Connection &connection_;
    // The patience, from the begin to the end of the snapshot.
    std::optional<ScopedBusyTimeout> patience_;
    bool began_ = false;
    bool taken_ = false;
};
