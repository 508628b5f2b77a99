/*
 * Chooses questions of the current set from the learner's history for the log page's review and
 * weak scopes. Each public choice first looks up the log id of (learner, set, mode) and gives
 * false without one. A review with a positive window asks the time queries from now minus the
 * window; otherwise it compares against the latest run read from the element log's daily logs. The
 * weak scope reads the threshold text as a percent and asks for correct ratios at most that
 * fraction.
 */
#include "planning/historychoice/HistoryChoice.h"

#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementLog.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionLogQueries.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Turns the window's hours into seconds: a 3-hour window gives since = now - 10800.
constexpr qint64 kSecondsPerHour = 3600;

} // namespace

HistoryChoice::HistoryChoice(sqliteplus::StatementPtr handle, const StudyContext &context)
    : handle_(std::move(handle)), context_(context)
{
}

int HistoryChoice::LogId() const
{
    return zdb3::GetLogIdFor(handle_, context_.uid, context_.sid, context_.mid);
}

bool HistoryChoice::SelectReviewQuestions(std::vector<int> &out, ReviewKind kind, int hours, qint64 now) const
{
    const int lid = LogId();
    if (lid < 0)
        return false;
    // Only a positive window is a time window; 0 or any negative value means the latest run. The
    // multiplication widens hours to qint64.
    if (hours > 0)
        return SelectSinceTime(out, kind, now - hours * kSecondsPerHour);
    return SelectByLastRun(out, kind, lid);
}

bool HistoryChoice::SelectSinceTime(std::vector<int> &out, ReviewKind kind, qint64 since) const
{
    switch (kind) {
    case ReviewKind::Studied:
        return zdb3::GetQuestionIdsStudiedSince(handle_, out, context_.sid, context_.uid, context_.mid, since);
    case ReviewKind::Mistaken:
        return zdb3::GetQuestionIdsMistakenSince(handle_, out, context_.sid, context_.uid, context_.mid, since);
    case ReviewKind::NotStudied:
        return zdb3::GetQuestionIdsNotStudiedSince(handle_, out, context_.sid, context_.uid, context_.mid, since);
    case ReviewKind::None:
        break;
    }
    return false;
}

bool HistoryChoice::SelectByLastRun(std::vector<int> &out, ReviewKind kind, int lid) const
{
    if (kind == ReviewKind::None)
        return false;
    zdb3::ElementLog log(handle_, lid);
    std::vector<int> runs;
    // With no daily log there is no run to compare against, so the result is false; the first id
    // listed is the run read as latest.
    if (!log.GetDailyLogIds(runs) || runs.empty())
        return false;
    zdb3::DailyLog lastRun = log.GetDailyLog(runs.front());
    if (!lastRun.Load())
        return false;
    switch (kind) {
    case ReviewKind::Studied:
        return lastRun.GetStudiedQuestions(out);
    case ReviewKind::Mistaken:
        return lastRun.GetMistakenQuestions(out);
    case ReviewKind::NotStudied: {
        // Not studied in the latest run means every question of the set with an answer, minus
        // those the run holds; the result is true even when nothing is left.
        std::vector<int> withAnswer;
        zdb3::GetQuestionIdsWithAnswer(handle_, withAnswer, context_.sid);
        std::erase_if(withAnswer, [&lastRun](int qid) { return lastRun.questions.contains(qid); });
        out.insert(out.end(), withAnswer.begin(), withAnswer.end());
        return true;
    }
    case ReviewKind::None:
        break;
    }
    return false;
}

bool HistoryChoice::SelectLowRateQuestions(std::vector<int> &out, const QString &thresholdText,
                                           int correctRateMode) const
{
    if (LogId() < 0)
        return false;
    const double threshold = ParseThreshold(thresholdText);
    // Text with no leading number, such as "abc", also reads as 0 and stops here; a threshold of
    // 30 asks for ratios at most 0.3.
    if (threshold == 0)
        return false;
    return zdb3::GetQuestionIdsAtMostRatio(handle_, out, context_.sid, context_.uid, context_.mid,
                                           zdb3::RatioRepliesOf(correctRateMode), threshold * 0.01);
}

double HistoryChoice::ParseThreshold(const QString &thresholdText)
{
    // Read as the C library reads a number: what follows the leading number is ignored.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(thresholdText);
    // "  12.5%" matches "  12.5", which is trimmed and converted to 12.5.
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}
