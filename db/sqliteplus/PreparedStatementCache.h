#pragma once

#include <QByteArray>
#include <QHash>

#include <list>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace sqliteplus {

// The compiled statements of one connection that are not in use, keyed by their text, so
// that a statement run once per row is compiled once. A statement in use is out of the
// cache: the same text taken twice at once compiles a second one. The least recently used
// are finalized when more than kCapacity are kept, so texts made with values in them cost
// no more than before.
class PreparedStatementCache
{
public:
    static constexpr int kCapacity = 64;

    explicit PreparedStatementCache(sqlite3 *handle);
    ~PreparedStatementCache();
    PreparedStatementCache(const PreparedStatementCache &) = delete;
    PreparedStatementCache &operator=(const PreparedStatementCache &) = delete;

    // A statement for sql, ready to bind: a kept one or a new one. Throws QueryException when
    // the text does not compile.
    sqlite3_stmt *Take(const QByteArray &sql);
    // Hands a statement back after use: it is reset, its bindings cleared, and kept. Returns
    // what the reset reported (the last step's error, if any).
    int Give(const QByteArray &sql, sqlite3_stmt *statement);

    int Size() const { return int(kept_.size()); }

private:
    using Entry = std::pair<QByteArray, sqlite3_stmt *>;

    sqlite3 *handle_;
    std::list<Entry> kept_; // most recently given first
    QHash<QByteArray, std::list<Entry>::iterator> byText_;
};

} // namespace sqliteplus
