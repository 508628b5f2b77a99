#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"
#include "tests/support/ModelRows.h"

#include <QTemporaryDir>

#include <vector>

// A database of one set whose questions are "Question N" with the answer "答え N"
// (qids from 1000000), plus one empty question at the end.
class PrintDatabase
{
public:
    static constexpr int kFirstQid = 1000000;

    explicit PrintDatabase(int count)
    {
        connection_.Open(dir_.filePath(QStringLiteral("print.zeldb7")), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection_);
        // One transaction, so that a set big enough to take its time to count is made quickly.
        ok_ = zdb3::CreateBaseTables(handle) && BeginTransaction(handle)
              && modelrows::AddQuestionRange(handle, kFirstQid, count + 1, [count](int qid) {
                     const int i = qid - kFirstQid;
                     const bool empty = i == count;
                     return modelrows::Question(qid, empty ? QString() : QStringLiteral("Question %1").arg(i + 1),
                                                empty ? QString() : QStringLiteral("答え %1").arg(i + 1));
                 })
              && CommitTransaction(handle);
        for (int i = 0; i <= count; ++i)
            qids.push_back(kFirstQid + i);
    }

    bool IsReady() const { return ok_; }
    QString Folder(const QString &name) const { return dir_.filePath(name); }

    std::vector<int> qids; // the empty question last

private:
    QTemporaryDir dir_;
    sqliteplus::Connection connection_;
    bool ok_ = false;

public:
    // Declared after the connection, so that it goes first.
    sqliteplus::StatementPtr handle;
};
