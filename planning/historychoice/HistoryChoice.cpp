#include "planning/historychoice/HistoryChoice.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementLog.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/QuestionIds.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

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
    if (hours > 0)
        return SelectSinceTime(out, kind, now - hours * kSecondsPerHour);
    return SelectByLastRun(out, kind, lid);
}

bool HistoryChoice::SelectSinceTime(std::vector<int> &out, ReviewKind kind, qint64 since) const
{
    switch (kind) {
    case ReviewKind::Studied:
        return GetSqlIntList(handle_, out,
                             u"SELECT qid FROM question_log WHERE qid in (SELECT qid FROM section WHERE sid=%d) "
                             u"AND uid=%d AND mid=%d AND LastStudyTime > %d",
                             context_.sid, context_.uid, context_.mid, since);
    case ReviewKind::Mistaken:
        return GetSqlIntList(handle_, out,
                             u"SELECT qid FROM question_log WHERE qid in (SELECT qid FROM section WHERE sid=%d) "
                             u"AND uid=%d AND mid=%d AND LastMistakeTimeOnFirstReply > %d",
                             context_.sid, context_.uid, context_.mid, since);
    case ReviewKind::NotStudied:
        return GetSqlIntList(handle_, out,
                             u"SELECT qid FROM section WHERE sid=%d AND qid not in  (SELECT qid FROM question_log  "
                             u"WHERE qid in (SELECT qid FROM section WHERE sid=%d)  AND uid=%d  AND mid=%d  AND "
                             u"LastStudyTime > %d)",
                             context_.sid, context_.sid, context_.uid, context_.mid, since);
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
    if (threshold == 0)
        return false;
    const QString ratio = CorrectRatioExpression(correctRateMode);
    return GetSqlIntList(handle_, out,
                         u"SELECT qid FROM question_log WHERE qid IN (SELECT qid FROM section WHERE sid=%d) AND "
                         u"uid=%d AND mid=%d AND %s <= %f ORDER BY %s",
                         context_.sid, context_.uid, context_.mid, ratio, threshold * 0.01, ratio);
}

double HistoryChoice::ParseThreshold(const QString &thresholdText)
{
    // Read as the C library reads a number: what follows the leading number is ignored.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(thresholdText);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QString HistoryChoice::CorrectRatioExpression(int correctRateMode)
{
    // The database divides integers as integers: the factor 1.0 makes the ratio a
    // fraction instead of 0 or 1. A question without replies divides by zero and gets
    // no ratio (NULL), so no comparison chooses it.
    if (correctRateMode == 0)
        return QStringLiteral("(nc1+nc1pm)*1.0/(nc1+nc1pm+ni1+ni1pm)");
    return QStringLiteral("(nc1+nc1pm+nc2+nc2pm)*1.0/(nc1+nc1pm+ni1+ni1pm+nc2+nc2pm+ni2+ni2pm)");
}
