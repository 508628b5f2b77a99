/*
 * Turns retention histories into points of the 1024 × 1024 plot and sorts study time into the
 * axis' intervals. XOf, YOf and SampleTime map times, rates and sample steps onto the plot. The
 * curve builders take RetentionHistory::RetentionAt at those steps, one for a single question and
 * one summed over the list.
 */
#include "planning/smartlearning/ForgettingCurves.h"

#include <algorithm>

namespace ForgettingCurves {

namespace {

double XOf(qint64 t, qint64 axisStart, qint64 axisEnd)
{
    // Linear in time: on an axis from 0 to 1000, t = 250 gives 256. An axis of zero length puts
    // everything at 0 rather than dividing by zero.
    return axisEnd > axisStart ? double(t - axisStart) * kPlotSize / double(axisEnd - axisStart) : 0.0;
}

double YOf(int retention)
{
    return retention * kPlotSize / 100.0;
}

qint64 SampleTime(qint64 axisStart, qint64 axisEnd, int k)
{
    return axisStart + (axisEnd - axisStart) * k / kSteps;
}

} // namespace

std::vector<QPointF> QuestionCurve(const RetentionPoints &points, qint64 axisStart, qint64 axisEnd)
{
    std::vector<QPointF> curve;
    size_t next = 0;
    // Points before the axis are drawn as no jumps, but RetentionAt still sees all of them when a
    // sample is taken.
    while (next < points.size() && points[next].time < axisStart)
        ++next;
    for (int k = 0; k <= kSteps; ++k) {
        const qint64 t = SampleTime(axisStart, axisEnd, k);
        for (; next < points.size() && points[next].time <= t; ++next) {
            const RetentionPoint &point = points[next];
            const double x = XOf(point.time, axisStart, axisEnd);
            if (next > 0) {
                // Read from the previous point alone, this is the value decayed up to this point's
                // time, so the curve moves vertically at x.
                if (const std::optional<int> before = RetentionHistory::RetentionAt({points[next - 1]}, point.time))
                    curve.emplace_back(x, YOf(*before));
            }
            curve.emplace_back(x, YOf(std::clamp(point.rate, 0, 100)));
        }
        if (const std::optional<int> retention = RetentionHistory::RetentionAt(points, t))
            curve.emplace_back(XOf(t, axisStart, axisEnd), YOf(*retention));
    }
    return curve;
}

std::vector<QPointF> AverageCurve(const std::map<int, RetentionPoints> &histories, int questionCount,
                                  qint64 axisStart, qint64 axisEnd, const std::atomic<bool> *stop)
{
    std::vector<QPointF> curve;
    if (questionCount <= 0)
        return curve;
    std::vector<double> sums(size_t(kSteps), 0.0);
    for (const auto &[qid, points] : histories) {
        if (stop && stop->load())
            return {};
        for (int k = 1; k <= kSteps; ++k) {
            if (const std::optional<int> retention =
                    RetentionHistory::RetentionAt(points, SampleTime(axisStart, axisEnd, k)))
                sums[size_t(k - 1)] += *retention;
        }
    }
    // With questionCount 4 and rates of 80 and 40 at a sample, y = 120 × 1024 / 4 / 100 = 307.2.
    // Questions absent from histories add nothing to the sum.
    for (int k = 1; k <= kSteps; ++k)
        curve.emplace_back((k - 1) * kPlotSize / kSteps, sums[size_t(k - 1)] * kPlotSize / questionCount / 100.0);
    return curve;
}

bool ReadStudyRuns(const sqliteplus::StatementPtr &handle, int uid, int sid, std::vector<StudyRun> &out)
{
    return zdb3::ReadLevelledRunSpans(handle, uid, sid, out);
}

std::vector<qint64> StudySecondsPerInterval(const std::vector<StudyRun> &runs, const std::vector<qint64> &axis)
{
    std::vector<qint64> seconds(axis.size() > 1 ? axis.size() - 1 : 0, 0);
    for (const StudyRun &run : runs) {
        const auto after = std::upper_bound(axis.begin(), axis.end(), run.start);
        // upper_bound finds the first tick after the start. With ticks 0, 100, 200 a run at 150
        // goes to interval 1, and runs before 0 or at 200 and later are skipped.
        if (after == axis.begin() || after == axis.end())
            continue;
        seconds[size_t(after - axis.begin() - 1)] += std::max<qint64>(0, run.end - run.start);
    }
    return seconds;
}

int MaxStudyHours(const std::vector<qint64> &seconds)
{
    const qint64 most = seconds.empty() ? 0 : *std::max_element(seconds.begin(), seconds.end());
    // Adding 3599 rounds up: 3600 seconds give 1 hour, and 3601 give 2.
    return int((most + 3599) / 3600);
}

} // namespace ForgettingCurves
