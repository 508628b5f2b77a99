/*
 * Reads and writes each field of a 536-byte point block in place in its byte array through the
 * point_fields helpers, each field at a fixed offset, so a block read from a file keeps every byte
 * that no accessor touches. Accumulate folds one run's block into a period's block.
 */
#include "db/PointStat.h"

#include "db/PointFields.h"

using namespace point_fields;

namespace {
// Byte offsets in the block: four-byte counts at 0, 4, 8 and 524, two 256-byte texts at 12 and
// 268, and four-byte times at 528 and 532, which end exactly at kSize.
constexpr int kCorrect = 0;
constexpr int kIncorrect = 4;
constexpr int kPoints = 8;
constexpr int kLatestQuestion = 12;
constexpr int kLatestSet = 268;
constexpr int kSeconds = 524;
constexpr int kLatestTime = 528;
constexpr int kFirstTime = 532;
} // namespace

PointStat::PointStat()
{
    Clear();
}

void PointStat::Clear()
{
    bytes_.fill(0);
}

int PointStat::Correct() const { return ReadInt(bytes_.data() + kCorrect); }
void PointStat::SetCorrect(int count) { WriteInt(bytes_.data() + kCorrect, count); }
int PointStat::Incorrect() const { return ReadInt(bytes_.data() + kIncorrect); }
void PointStat::SetIncorrect(int count) { WriteInt(bytes_.data() + kIncorrect, count); }
int PointStat::Points() const { return ReadInt(bytes_.data() + kPoints); }
void PointStat::SetPoints(int points) { WriteInt(bytes_.data() + kPoints, points); }
QString PointStat::LatestQuestion() const { return ReadText(bytes_.data() + kLatestQuestion); }
void PointStat::SetLatestQuestion(const QString &text) { WriteText(bytes_.data() + kLatestQuestion, text); }
QString PointStat::LatestSet() const { return ReadText(bytes_.data() + kLatestSet); }
void PointStat::SetLatestSet(const QString &path) { WriteText(bytes_.data() + kLatestSet, path); }
int PointStat::Seconds() const { return ReadInt(bytes_.data() + kSeconds); }
void PointStat::SetSeconds(int seconds) { WriteInt(bytes_.data() + kSeconds, seconds); }
qint64 PointStat::LatestTime() const { return ReadTime(bytes_.data() + kLatestTime); }
void PointStat::SetLatestTime(qint64 time) { WriteTime(bytes_.data() + kLatestTime, time); }
qint64 PointStat::FirstTime() const { return ReadTime(bytes_.data() + kFirstTime); }
void PointStat::SetFirstTime(qint64 time) { WriteTime(bytes_.data() + kFirstTime, time); }

bool PointStat::Accumulate(PointStat &target, const PointStat &run)
{
    target.SetCorrect(target.Correct() + run.Correct());
    target.SetIncorrect(target.Incorrect() + run.Incorrect());
    target.SetPoints(target.Points() + run.Points());
    target.SetSeconds(target.Seconds() + run.Seconds());
    // The latest time and set are taken over, not summed: a target whose latest time is 100 names
    // 200 after a run ending at 200, whatever order the runs came in.
    target.SetLatestTime(run.LatestTime());
    target.SetLatestSet(run.LatestSet());
    const QString question = run.LatestQuestion();
    // A run with no question leaves the previous one in place, so the block keeps naming the last
    // question it saw.
    if (!question.isEmpty())
        target.SetLatestQuestion(question);
    // Always true.
    return true;
}
