#pragma once

#include "db/sqliteplus/Connection.h"

#include <QString>

#include <atomic>
#include <functional>

// Why a database file could not be opened, so that the learner can be told what is wrong
// with the file rather than only that it failed.
enum class OpenFailure
{
    None,
    OldFormat,   // a database of the old SQLite 2 format, which this build cannot read
    NotDatabase, // not a database at all, or one whose file is damaged
    Busy,        // another program kept the file locked for longer than the busy time-out
    Other,       // anything else: no access, no such file, out of memory
};

// Opens the existing file on the connection (a connection that is open is closed first).
// A database exception is written to the standard error stream as "%s : %s\n" and gives
// false; failure, when given, then says why. Every connection of the study program, the
// application's and those of worker threads, is opened through here.
bool OpenConnection(sqliteplus::Connection &connection, const QString &path, OpenFailure *failure = nullptr);

// For a worker whose owner may stop it: opens the file, again while another program's
// exclusive lock keeps out the first read, each try waiting the connection's busy time-out,
// so that a stop is seen between the tries; heldOut, when given, hears each try the lock
// refused, so that the worker's owner can say that it waits. False when stopped or when the
// file could not be opened for another reason (traced).
bool OpenWhenFree(sqliteplus::Connection &connection, const QString &path, const std::atomic<bool> &stop,
                  const std::function<void()> &heldOut = {});
