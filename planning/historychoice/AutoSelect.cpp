#include "planning/historychoice/AutoSelect.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/QuestionIds.h"
#include "db/QidQueue.h"
#include "platform/RandomSource.h"
#include "platform/Trace.h"

#include <QElapsedTimer>
#include <algorithm>
#include <unordered_set>

namespace {

// A question answered less than this ago is not reviewed yet, whatever its retention.
constexpr qint64 kReviewGraceSeconds = 10800;
// Reviews are taken among questions retained less than this.
constexpr int kReviewRetentionBelow = 50;
constexpr int kSteps = 10;

// Announces each step on the status line and traces its name and the time it took.
class StepAnnouncer
{
public:
    explicit StepAnnouncer(const AutoSelectStatus &status) : status_(status)
    {
        Show(QStringLiteral("問題選択中 ----------"));
    }

    void Begin(int step, const char *name, const char *part = "")
    {
        TraceElapsed();
        const QString bar = QString(step, u'+') + QString(kSteps - step, u'-');
        Show(SqlFormatArgs(u"問題選択中 %s : [%02d/%02d] %s%s", bar, step, kSteps, name, part));
        Trace(SqlFormatArgs(u"* %s%s\n", name, part));
        timer_.start();
    }

    void End() { TraceElapsed(); }

private:
    void Show(const QString &text)
    {
        if (status_)
            status_(text);
    }

    void TraceElapsed()
    {
        if (timer_.isValid())
            Trace(SqlFormatArgs(u" elapsed : %d [msec]\n", timer_.elapsed()));
        timer_.invalidate();
    }

    const AutoSelectStatus &status_;
    QElapsedTimer timer_;
};

// A studied question with the values the choice compares, computed once.
struct Studied
{
    MemoryRatePtr rate;
    int retention;
};

std::vector<Studied> WithRetention(const std::vector<MemoryRatePtr> &rates)
{
    std::vector<Studied> studied;
    studied.reserve(rates.size());
    for (const MemoryRatePtr &rate : rates)
        studied.push_back({rate, rate->GetCurrentRate()});
    return studied;
}

void SortByRetention(std::vector<Studied> &studied)
{
    std::stable_sort(studied.begin(), studied.end(),
                     [](const Studied &a, const Studied &b) { return a.retention < b.retention; });
}

// Due for review: its next level-up has come, it was not answered in the last three hours
// and its retention fell below 50 (all strictly).
bool IsReviewCandidate(const Studied &question, qint64 now)
{
    zdb3::MemoryRate &rate = *question.rate;
    return question.retention < kReviewRetentionBelow && now > rate.GetLastStudyTime() + kReviewGraceSeconds
           && now > rate.GetNextLevelUpTime();
}

// The rates in the order of the learner's shuffle of their questions. The positions are
// shuffled, not the qids, so that putting the rates back in order needs no lookup.
std::vector<MemoryRatePtr> Shuffled(const std::vector<MemoryRatePtr> &rates, RandomSource &random)
{
    std::vector<int> positions(rates.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = int(i);
    QidQueue queue(positions);
    queue.Shuffle(random);
    std::vector<MemoryRatePtr> shuffled;
    shuffled.reserve(rates.size());
    for (int position : queue.ToVector())
        shuffled.push_back(rates[size_t(position)]);
    return shuffled;
}

// The list's non-empty questions that were never studied, in the question table's order.
// The difference goes through a hash set: lists run to many thousands of questions.
std::vector<int> NeverStudied(const sqliteplus::StatementPtr &handle, int sid,
                              const std::vector<MemoryRatePtr> &learned)
{
    std::vector<int> nonEmpty;
    if (!zdb3::GetNonEmptyQuestionIds(handle, nonEmpty, sid))
        throw sqliteplus::SqliteException(QStringLiteral("Can't read the questions of the list."));
    std::unordered_set<int> studied;
    studied.reserve(learned.size());
    for (const MemoryRatePtr &rate : learned)
        studied.insert(rate->GetQid());
    std::erase_if(nonEmpty, [&studied](int qid) { return studied.contains(qid); });
    return nonEmpty;
}

} // namespace

double ReviewWeight(int priority)
{
    static constexpr double kWeights[] = {0.7, 0.5, 0.19999999999999996};
    return kWeights[std::clamp(priority, 0, 2)];
}

int ReviewQuestionCount(int priority, int count)
{
    return int(ReviewWeight(priority) * double(count));
}

AutoSelectResult DoAutoSelect(const sqliteplus::StatementPtr &handle, const AutoSelectRequest &request,
                              RandomSource &random, const AutoSelectStatus &status)
{
    AutoSelectResult result;
    StepAnnouncer steps(status);
    try {
        steps.Begin(1, "select learned questions");
        std::vector<MemoryRatePtr> learned = ReadListMemoryRates(handle, request.uid, request.sid, request.now);

        steps.Begin(3, "create ratemap");
        result.rates = MakeRateMap(learned);

        steps.Begin(4, "randomize");
        if (request.randomMistakeReply)
            learned = Shuffled(learned, random);

        steps.Begin(5, "select by rate", " (1/2)");
        ReadListLastStudyTimes(handle, request.uid, request.sid, result.rates);

        steps.Begin(5, "select by rate", " (2/2)");
        std::vector<Studied> studied = WithRetention(learned);

        // Sorting all studied questions once keeps both the reviews (a stable subsequence)
        // and the weakest-first fill of step 9 in the same order.
        steps.Begin(6, "sort by rate");
        SortByRetention(studied);

        steps.Begin(7, "select from levelup-able questions");
        std::vector<int> &chosen = result.chosen;
        std::unordered_set<int> taken;
        const size_t wanted = size_t(std::max(0, request.count));
        const size_t reviews = size_t(std::max(0, ReviewQuestionCount(request.priority, request.count)));
        for (const Studied &question : studied) {
            if (chosen.size() >= reviews)
                break;
            if (IsReviewCandidate(question, request.now)) {
                chosen.push_back(question.rate->GetQid());
                taken.insert(chosen.back());
            }
        }

        steps.Begin(8, "get non-empty questions");
        QidQueue fresh(NeverStudied(handle, request.sid, learned));
        while (chosen.size() < wanted && !fresh.IsEmpty()) {
            chosen.push_back(fresh.PopRandom(random));
            taken.insert(chosen.back());
        }

        steps.Begin(9, "select from low-rate questions");
        for (const Studied &question : studied) {
            if (chosen.size() >= wanted)
                break;
            if (taken.insert(question.rate->GetQid()).second)
                chosen.push_back(question.rate->GetQid());
        }

        steps.Begin(10, "translate to checked-items");
        result.ok = true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        result = AutoSelectResult();
    }
    steps.End();
    return result;
}
