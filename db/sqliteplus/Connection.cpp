#include "db/sqliteplus/Connection.h"

#include "db/sqliteplus/ConnectionException.h"
#include "db/sqliteplus/Statement.h"

#include <QFile>
#include <sqlite3.h>

namespace sqliteplus {

namespace {

const QByteArray kSqlite2Header = "** This file contains an SQLite 2";

// SQLite opens lazily; reading the schema makes a file that is not a database fail here
// rather than at the first statement.
void CheckIsDatabase(sqlite3 *handle)
{
    int rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw ConnectionException(QString::fromUtf8(sqlite3_errmsg(handle)));
}

} // namespace

bool IsSqlite2DatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(kSqlite2Header.size()) == kSqlite2Header;
}

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

void Connection::Open(const QString &path, int mode)
{
    Close();
    if (IsSqlite2DatabaseFile(path))
        throw ConnectionException(QStringLiteral("%1 is a database of the old SQLite 2 format").arg(path), true);

    int flags = SQLITE_OPEN_READWRITE | (mode == kOpenCreate ? SQLITE_OPEN_CREATE : 0);
    sqlite3 *handle = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
        sqlite3_close(handle);
        if (message.isEmpty())
            message = QStringLiteral("Can't open ") + path;
        throw ConnectionException(message);
    }
    try {
        sqlite3_busy_timeout(handle, kBusyTimeoutMsec);
        CheckIsDatabase(handle);
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
    handle_ = handle;
}

void Connection::Close()
{
    if (!handle_)
        return;
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    progress_ = nullptr;
}

void Connection::SetProgressHandler(int steps, std::function<bool()> handler)
{
    if (steps < 1 || !handler) {
        progress_ = nullptr;
        if (handle_)
            sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
        return;
    }
    progress_ = std::move(handler);
    if (handle_)
        sqlite3_progress_handler(handle_, steps, &Connection::OnProgress, this);
}

int Connection::OnProgress(void *self)
{
    Connection *connection = static_cast<Connection *>(self);
    return connection->progress_ && connection->progress_() ? 1 : 0;
}

int Connection::LastInsertRowId() const
{
    return handle_ ? int(sqlite3_last_insert_rowid(handle_)) : 0;
}

StatementPtr Connection::CreateStatement()
{
    return std::make_shared<Statement>(this);
}

void Connection::Interrupt()
{
    if (handle_)
        sqlite3_interrupt(handle_);
}

StatementPtr NewStatement(Connection &connection)
{
    return connection.CreateStatement();
}

} // namespace sqliteplus
