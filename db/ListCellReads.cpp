/*
 * Serves list cells under a short read snapshot and caches each value by key. After one refused
 * snapshot, every later read returns the cached value until the single-shot timer clears held_ and
 * emits RetryDue.
 */
#include "db/ListCellReads.h"

#include "db/ReadSnapshot.h"

ListCellReads::ListCellReads(sqliteplus::Connection &connection, QObject *parent)
    : QObject(parent), connection_(connection)
{
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryIntervalMsec);
    connect(&retry_, &QTimer::timeout, this, [this] {
        held_ = false;
        emit RetryDue();
    });
}

quint64 ListCellReads::Key(int qid, int column, int role)
{
    // qid goes from bit 24 up, the column's low 8 bits at bit 16, and the role's low 16 bits
    // below: qid 5, column 2, role 0 gives 0x5020000.
    return (quint64(quint32(qid)) << 24) | (quint64(column & 0xff) << 16) | quint64(role & 0xffff);
}

QVariant ListCellReads::Read(quint64 key, const std::function<QVariant()> &read)
{
    if (!held_) {
        const ReadSnapshot snapshot(connection_, kReadPatienceMsec);
        if (snapshot.Taken()) {
            QVariant value = read();
            if (shown_.size() >= kShownLimit && !shown_.contains(key))
                shown_.clear();
            shown_.insert(key, value);
            return value;
        }
        // One refusal stands for the whole paint: the other cells show what they showed.
        held_ = true;
        retry_.start();
    }
    return shown_.value(key);
}
