#pragma once

#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

namespace sqliteplus {

class PreparedStatementCache;
class Statement;
using StatementPtr = std::shared_ptr<Statement>;

// One open database file. Each thread opens its own and never shares it.
class Connection
{
public:
    // Open modes. A missing file is created only when the caller asks for it: callers test
    // for the file first, and "not found" messages depend on it not appearing.
    static constexpr int kOpenExisting = 0;
    static constexpr int kOpenCreate = 1;

    // How long a statement waits for another process's lock before it fails.
    static constexpr int kBusyTimeoutMsec = 5000;
    // How many bytes of changed pages a write transaction keeps in memory before it starts
    // writing them into the file (see Open).
    static constexpr qint64 kSpillThresholdBytes = 64 * 1024 * 1024;

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Throws ConnectionException. A connection that is open is closed first.
    void Open(const QString &path, int mode = kOpenExisting);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // Whether a transaction begun on this connection is still open.
    bool InTransaction() const;

    int LastInsertRowId() const;
    // Rows inserted, changed or deleted through this connection since it opened: equal
    // values mean it wrote nothing in between.
    qint64 TotalChanges() const;
    // The file the connection has open; empty when it is closed.
    QString FilePath() const;
    StatementPtr CreateStatement();

    // How long the statements of this connection wait for another program's lock from now
    // on. A worker that keeps trying until its own patience runs out waits in short turns,
    // so that it sees a cancel between them.
    void SetBusyTimeout(int msec) { busyTimeoutMsec_ = msec; }
    int BusyTimeout() const { return busyTimeoutMsec_; }

    // Makes a statement running on another thread stop at its next step (it then fails
    // with SQLite's "interrupted"). Safe to call from any thread while the connection is open.
    void Interrupt();

    // Calls handler every steps virtual-machine steps of the statements that run on this
    // connection, on their thread; a handler that returns true stops the statement (it
    // then fails as interrupted). steps below 1 or an empty handler remove it.
    void SetProgressHandler(int steps, std::function<bool()> handler);

    sqlite3 *Handle() const { return handle_; }

    // The compiled statements kept for reuse while the connection is open; empty when it is
    // closed. A cursor holds it weakly, so that one outliving the connection finalizes its
    // own statement.
    std::weak_ptr<PreparedStatementCache> Statements() const { return statements_; }

private:
    static int OnProgress(void *self);
    static int OnBusy(void *self, int attempts);

    sqlite3 *handle_ = nullptr;
    std::function<bool()> progress_;
    qint64 busySinceMsec_ = 0;
    int busyTimeoutMsec_ = kBusyTimeoutMsec;
    std::shared_ptr<PreparedStatementCache> statements_;
};

// Every use of the database starts here.
StatementPtr NewStatement(Connection &connection);

// True when the file starts with the header of an SQLite 2 database.
bool IsSqlite2DatabaseFile(const QString &path);

} // namespace sqliteplus
