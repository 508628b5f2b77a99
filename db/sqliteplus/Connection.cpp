#include "db/sqliteplus/Connection.h"

#include "db/sqliteplus/ConnectionException.h"
#include "db/sqliteplus/PreparedStatementCache.h"
#include "db/sqliteplus/Statement.h"

#include <QFile>
#include <chrono>
#include <thread>
#include <sqlite3.h>

namespace sqliteplus {

namespace {

const QByteArray kSqlite2Header = "** This file contains an SQLite 2";

void ThrowNotDatabase()
{
    throw ConnectionException(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)));
}

int ReadPageCount(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(handle, "PRAGMA page_count", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

// Reads the first row of every table, which reaches each table's root page: a file whose
// first page is whole but whose later pages are not fails here as damaged, instead of
// passing for a database without the expected tables.
void ReadEveryTableRoot(sqlite3 *handle)
{
    const char kRoots[] = "SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0";
    sqlite3_stmt *tables = nullptr;
    if (sqlite3_prepare_v2(handle, kRoots, -1, &tables, nullptr) != SQLITE_OK)
        throw ConnectionException(QString::fromUtf8(sqlite3_errmsg(handle)));
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
        const QByteArray name = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)))
                                    .replace('"', "\"\"");
        const QByteArray probe = "SELECT 1 FROM \"" + name + "\" LIMIT 1";
        rc = sqlite3_exec(handle, probe.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            break;
    }
    // The message is taken before finalizing, which may clear it.
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(tables);
    if (rc != SQLITE_DONE)
        throw ConnectionException(message, false, (rc & 0xff) == SQLITE_BUSY);
}

// SQLite opens lazily; reading the schema and every table's first page makes a file that
// is not a database, or a damaged one, fail here rather than at the first statement. An
// existing file of no pages is no database either, though SQLite would take it for an
// empty one.
void CheckIsDatabase(sqlite3 *handle, int mode)
{
    int rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw ConnectionException(QString::fromUtf8(sqlite3_errmsg(handle)), false, (rc & 0xff) == SQLITE_BUSY);
    if (mode != Connection::kOpenCreate && ReadPageCount(handle) == 0)
        ThrowNotDatabase();
    ReadEveryTableRoot(handle);
}

// Writing changed pages into the file in the middle of a transaction takes the exclusive
// lock, which shuts out every reader of the other program until the transaction ends: the
// study window waiting on its next question while the editor imports, for one. Up to the
// threshold the pages stay in memory and other programs go on reading until the commit.
void KeepChangedPagesInMemory(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    int pageSize = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        pageSize = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (pageSize <= 0)
        return;
    const QByteArray pragma =
        "PRAGMA cache_spill = " + QByteArray::number(Connection::kSpillThresholdBytes / pageSize);
    sqlite3_exec(handle, pragma.constData(), nullptr, nullptr, nullptr);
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
        sqlite3_busy_handler(handle, &Connection::OnBusy, this);
        CheckIsDatabase(handle, mode);
        KeepChangedPagesInMemory(handle);
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
    handle_ = handle;
    statements_ = std::make_shared<PreparedStatementCache>(handle);
}

bool Connection::InTransaction() const
{
    return handle_ && !sqlite3_get_autocommit(handle_);
}

qint64 Connection::TotalChanges() const
{
    return handle_ ? sqlite3_total_changes64(handle_) : 0;
}

QString Connection::FilePath() const
{
    const char *path = handle_ ? sqlite3_db_filename(handle_, "main") : nullptr;
    return path ? QFile::decodeName(path) : QString();
}

void Connection::Close()
{
    if (!handle_)
        return;
    statements_.reset();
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

// Waits for another program's lock in steps of a tenth of a millisecond, up to the busy
// time-out. SQLite's own waiting backs off to a tenth of a second between tries: a writer
// waiting so finds the lock taken again nearly every time while two others write in turn,
// and is refused after the whole time-out although the lock was free many times meanwhile.
// Steps of a millisecond are still too coarse: a writer that commits and begins again at
// once (an import after an import) leaves the lock free for well under a millisecond, and
// a run's save waited through four imports in a row for its turn.
int Connection::OnBusy(void *self, int attempts)
{
    auto *connection = static_cast<Connection *>(self);
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (attempts == 0)
        connection->busySinceMsec_ = now;
    if (now - connection->busySinceMsec_ >= connection->busyTimeoutMsec_)
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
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
