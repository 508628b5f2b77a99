#pragma once

#include "tests/support/HistoryDatabase.h"

// A history of three questions with the logs of two modes, the other mode's runs kept apart;
// the runs' dates count from kBase.
class RunLogDatabase : public HistoryDatabase
{
protected:
    static constexpr qint64 kDay = 86400;
    static constexpr qint64 kBase = 1700000000;
    static constexpr int kOtherModeLid = 8;

    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestions({101, 102, 103});
        AddLog(kLid, kMid, 1, kBase, 12, 4000, 900);
        AddLog(kOtherModeLid, 3);
    }
};
