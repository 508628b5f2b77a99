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
    explicit PrintDatabase(int count)
    {
        connection_.Open(dir_.filePath(QStringLiteral("print.zeldb7")), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection_);
        ok_ = zdb3::CreateBaseTables(handle);
        for (int i = 0; i <= count && ok_; ++i) {
            const bool empty = i == count;
            const int qid = 1000000 + i;
            ok_ = modelrows::AddQuestion(handle,
                                         modelrows::Question(qid, empty ? QString() : QStringLiteral("Question %1").arg(i + 1),
                                                             empty ? QString() : QStringLiteral("答え %1").arg(i + 1)));
            qids.push_back(qid);
        }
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
