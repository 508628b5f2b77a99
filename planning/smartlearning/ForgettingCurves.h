#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/DailyLogQueries.h"
#include "planning/smartlearning/RetentionHistory.h"

#include <QPointF>
#include <atomic>
#include <map>
#include <vector>

// The forgetting-curve graph's data in a virtual plot of 1024 × 1024: x over the time
// axis from its first to its last tick, y the retention (1024 for 100). y grows upwards.
namespace ForgettingCurves {

inline constexpr double kPlotSize = 1024.0;
inline constexpr int kSteps = 300;

// One question's curve: the retention at 300 steps over the axis, and at each history
// point a vertical jump from the decayed value just before it to the point's rate.
std::vector<QPointF> QuestionCurve(const RetentionPoints &points, qint64 axisStart, qint64 axisEnd);

// The list's average curve: at each of 300 samples the mean retention of questionCount
// questions (those without history count as 0). Empty when questionCount is 0 or stop
// was set.
std::vector<QPointF> AverageCurve(const std::map<int, RetentionPoints> &histories, int questionCount,
                                  qint64 axisStart, qint64 axisEnd, const std::atomic<bool> *stop = nullptr);

// A study run of the list: start and end.
using StudyRun = zdb3::RunSpan;

// The learner's runs that studied questions of list sid, by did. False when the query failed.
bool ReadStudyRuns(const sqliteplus::StatementPtr &handle, int uid, int sid, std::vector<StudyRun> &out);

// Seconds studied per interval of the axis, each run counted in the interval of its start;
// runs outside the axis are left out.
std::vector<qint64> StudySecondsPerInterval(const std::vector<StudyRun> &runs, const std::vector<qint64> &axis);

// The largest interval in whole hours, rounded up; 0 when nothing was studied.
int MaxStudyHours(const std::vector<qint64> &seconds);

} // namespace ForgettingCurves
