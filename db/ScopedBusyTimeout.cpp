/*
 * Sets a connection's busy time-out for the object's lifetime and restores the value it read at
 * construction when destroyed.
 */
#include "db/ScopedBusyTimeout.h"

#include "db/sqliteplus/Connection.h"

ScopedBusyTimeout::ScopedBusyTimeout(sqliteplus::Connection &connection, int msec)
    : connection_(connection), keptMsec_(connection.BusyTimeout())
{
    connection_.SetBusyTimeout(msec);
}

ScopedBusyTimeout::~ScopedBusyTimeout()
{
    connection_.SetBusyTimeout(keptMsec_);
}
