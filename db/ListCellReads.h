#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Connection.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <functional>

// The cells of a page's list that are read from the database as the list paints, each
// under a short read lock. While another program holds the database a cell shows what it
// showed last (nothing when it never showed), and the list is asked to paint again a moment
// later, so that painting never waits the busy time-out once for every cell.
class ListCellReads : public QObject
{
    Q_OBJECT

public:
    // Cells kept for a held database: a few screens of a list. Past it the cells kept start
    // afresh, so that scrolling through a million rows keeps no copy of each.
    static constexpr int kShownLimit = 4096;

    ListCellReads(sqliteplus::Connection &connection, QObject *parent = nullptr);

    // A cell of a question's row: its column and the kind of value asked for.
    static quint64 Key(int qid, int column, int role);
    // The cell's value, read now, or the last one read while another program holds the
    // database.
    QVariant Read(quint64 key, const std::function<QVariant()> &read);
    bool DatabaseHeld() const { return held_; }

signals:
    // The lock may have freed: the list paints its rows again.
    void RetryDue();

private:
    sqliteplus::Connection &connection_;
    QHash<quint64, QVariant> shown_;
    bool held_ = false;
    QTimer retry_;
};
