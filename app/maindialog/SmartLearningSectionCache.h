#pragma once

#include "db/sqliteplus/Statement.h"

// The smart-learning list of the current learner, remembered: the main dialog asks for it
// again and again, and the answer changes only with the learner.
class SmartLearningSectionCache
{
public:
    // The sid of the learner's smart-learning list, made when the learner has none. A second
    // call for the same learner runs no query. Throws, and remembers nothing, as the making
    // of the list does when it fails.
    int Get(const sqliteplus::StatementPtr &handle, int uid);

    // Forgets the remembered list, for when another database file is opened.
    void Forget() { uid_ = kNone; }

private:
    static constexpr int kNone = -1;

    int uid_ = kNone;
    int sid_ = kNone;
};
