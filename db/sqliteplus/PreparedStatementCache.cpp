/*
 * Take hands out a kept statement, unlinking it from both the list and the hash, or compiles a new
 * one; Give resets it and puts it at the list's front. The hash holds each text's list node, so
 * lookups and removals need no list scan, and the back is always the statement given back longest
 * ago.
 */
#include "db/sqliteplus/PreparedStatementCache.h"

#include "db/sqliteplus/QueryException.h"

#include <sqlite3.h>

namespace sqliteplus {

PreparedStatementCache::PreparedStatementCache(sqlite3 *handle)
    : handle_(handle)
{
}

PreparedStatementCache::~PreparedStatementCache()
{
    for (const Entry &entry : kept_)
        sqlite3_finalize(entry.second);
}

sqlite3_stmt *PreparedStatementCache::Take(const QByteArray &sql)
{
    if (const auto found = byText_.constFind(sql); found != byText_.constEnd()) {
        sqlite3_stmt *statement = found.value()->second;
        kept_.erase(found.value());
        byText_.erase(found);
        return statement;
    }
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v2(handle_, sql.constData(), int(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_finalize(statement);
        throw QueryException(message.isEmpty() ? QStringLiteral("Can't compile sql.") : message, rc);
    }
    if (!statement) // a text of blanks or comments only
        throw QueryException(QStringLiteral("Can't compile sql."), 0);
    return statement;
}

int PreparedStatementCache::Give(const QByteArray &sql, sqlite3_stmt *statement)
{
    const int rc = sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Two copies of one text were in use at once and the first already came back, so this one is
    // finalized rather than kept twice.
    if (byText_.contains(sql)) {
        sqlite3_finalize(statement);
        return rc;
    }
    kept_.emplace_front(sql, statement);
    byText_.insert(sql, kept_.begin());
    // With 64 kept, giving back a 65th text finalizes the one at the back.
    if (kept_.size() > size_t(kCapacity)) {
        byText_.remove(kept_.back().first);
        sqlite3_finalize(kept_.back().second);
        kept_.pop_back();
    }
    return rc;
}

} // namespace sqliteplus
