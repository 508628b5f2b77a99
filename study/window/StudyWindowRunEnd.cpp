#include "study/window/StudyWindowRunEnd.h"

#include "db/sqliteplus/Connection.h"
#include "study/StudyClockPort.h"
#include "study/window/StudyResultPort.h"
#include "study/window/StudyWindowServices.h"

StudyWindowRunEnd::StudyWindowRunEnd(const StudyWindowServices &services, StudyClockPort &clock, QWidget *window,
                                     int mode, std::function<void(StudyRunEnd)> close)
    : services_(services)
    , clock_(clock)
    , window_(window)
    , mode_(mode)
    , close_(std::move(close))
    , saver_(services.connection.FilePath(), services.context, services.messages, services.random, services.points)
{
}

void StudyWindowRunEnd::ShowResult(const StudyRunSummary &summary)
{
    services_.result.ShowResult(window_, mode_, summary);
}

void StudyWindowRunEnd::SaveRun(const StudyRunSummary &summary, const std::vector<int> &trashQids,
                                std::function<void(bool saved)> landed)
{
    saver_.Save(summary.log, trashQids, summary.points, summary.keystrokes, clock_.NowSec(), std::move(landed));
}

void StudyWindowRunEnd::Close(StudyRunEnd end)
{
    close_(end);
}
