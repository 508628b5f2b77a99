#pragma once

namespace sqliteplus { class Connection; }

// Sets how long a connection's statements wait for another program's lock for as long as
// it lives, and gives the connection its former wait back as it ends, however the scope
// is left.
class ScopedBusyTimeout
{
public:
    ScopedBusyTimeout(sqliteplus::Connection &connection, int msec);
    ~ScopedBusyTimeout();
    ScopedBusyTimeout(const ScopedBusyTimeout &) = delete;
    ScopedBusyTimeout &operator=(const ScopedBusyTimeout &) = delete;

private:
    sqliteplus::Connection &connection_;
    int keptMsec_;
};
