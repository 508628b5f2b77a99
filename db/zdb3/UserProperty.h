#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

namespace zdb3 {

// A learner's profile row: the smart-learning folder and list, the option file and a study
// mode. It holds no handle; each operation is given one.
class UserProperty
{
public:
    explicit UserProperty(int uid) : uid(uid) {}

    // False, fields unchanged, when the learner has no row or the query fails.
    bool Load(const sqliteplus::StatementPtr &handle);
    // The same, but a learner without a row is an answer too: true, fields unchanged.
    // False only when the query failed, so that a failed read is never taken for "no row".
    bool LoadIfAny(const sqliteplus::StatementPtr &handle);
    bool Save(const sqliteplus::StatementPtr &handle) const;

    int uid;
    int sl_folder = -1;
    int sl_section = -1;
    QString option_filename;
    int mid = -1;

private:
    enum class Read { Found, NoRow, Failed };
    Read ReadRow(const sqliteplus::StatementPtr &handle);
};

} // namespace zdb3
