#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/SectionTrashQueries.h"

#include <QString>
#include <QStringList>
#include <vector>

// The trash box: questions taken out of a set (rows of section_trash), put back into their
// sets or removed from the trash for good. The questions themselves stay in the question
// table until the clean-up removes them.
class TrashBox
{
public:
    using Entry = zdb3::TrashEntry;

    // One row of the trash box's list.
    struct Row
    {
        Entry entry;
        QString setPath;  // the set's path from the root
        QString texts;    // the question texts, expanded, non-empty ones joined by CR LF
        QString answers;  // the answers, non-empty ones joined by CR LF
        QString date;     // the local deletion time "%4d/%02d/%02d %02d:%02d", or empty
        QString firstText; // the first question text, expanded, for messages
    };

    struct RestoreOutcome
    {
        int restored = 0;
        // One message per row that did not come back, in order.
        QStringList messages;
        // SQLite ended the caller's transaction (a full disk, a lock): nothing stays of it.
        bool transactionLost = false;
    };

    explicit TrashBox(sqliteplus::StatementPtr handle);

    // The rows of the trash, set by set; false when the trash cannot be read.
    bool Load(std::vector<Row> &rows) const;

    // The writes run inside the transaction the caller holds on handle, a connection of its
    // own that waits for another program's lock.

    // Puts each row's question back at the end of its set. A question already in its set
    // is not added again, but its trash row goes; a set that no longer exists is refused
    // and its trash row stays. Each row changes in a savepoint of its own: its question is
    // back and its trash row gone, or nothing of it changed.
    RestoreOutcome Restore(const sqliteplus::StatementPtr &handle, const std::vector<Row> &rows) const;

    // Removes the rows from the trash: false when one of them could not be, and the caller
    // then takes them all back.
    bool Delete(const sqliteplus::StatementPtr &handle, const std::vector<Row> &rows) const;

    // The file of the database, for a connection of the writes' own.
    QString DatabasePath() const;
    // The window's own handle, which Load reads through.
    const sqliteplus::StatementPtr &Handle() const { return handle_; }

    // "%d 個の問題を元に戻しました".
    static QString RestoredMessage(int count);
    // The question asked before deleting: one row names its question, several their count.
    static QString DeleteConfirmation(const std::vector<Row> &rows);

private:
    sqliteplus::StatementPtr handle_;
};
