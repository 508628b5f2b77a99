/*
 * Keeps question ids in a deque, so both ends push and pop in constant time. Positional reads and
 * removals check their bounds and give -1 or false instead of failing. The random draws come from
 * a RandomSource the caller passes in.
 */
#include "db/QidQueue.h"

#include "platform/RandomSource.h"

#include <algorithm>

QidQueue::QidQueue(const std::vector<int> &qids) : items_(qids.begin(), qids.end())
{
}

int QidQueue::Front() const
{
    return items_.empty() ? -1 : items_.front();
}

int QidQueue::PopFront()
{
    if (items_.empty())
        return -1;
    int qid = items_.front();
    items_.pop_front();
    return qid;
}

int QidQueue::PopRandom(RandomSource &random)
{
    if (items_.empty())
        return -1;
    // One draw taken modulo the size picks the position: with 3 ids, a draw of 7 takes position 1.
    int position = random.Next() % Size();
    int qid = items_[size_t(position)];
    items_.erase(items_.begin() + position);
    return qid;
}

int QidQueue::GetAt(int position) const
{
    if (position < 0 || position >= Size())
        return -1;
    return items_[size_t(position)];
}

int QidQueue::IndexOf(int qid) const
{
    auto it = std::find(items_.begin(), items_.end(), qid);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

bool QidQueue::Contains(int qid) const
{
    return IndexOf(qid) >= 0;
}

bool QidQueue::RemoveAt(int position)
{
    if (position < 0 || position >= Size())
        return false;
    items_.erase(items_.begin() + position);
    return true;
}

bool QidQueue::RemoveAll(const QidQueue &other)
{
    bool allFound = true;
    // IndexOf gives -1 for an absent id, and RemoveAt(-1) returns false, so a missing id clears
    // allFound without a separate check.
    for (int qid : other.items_) {
        if (!RemoveAt(IndexOf(qid)))
            allFound = false;
    }
    return allFound;
}

void QidQueue::AppendAll(const QidQueue &other)
{
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

void QidQueue::Shuffle(RandomSource &random)
{
    for (int i = 1; i < Size(); ++i) {
        // One draw gives 15 bits; wider ranges take further draws, as the C library's
        // shuffle does, so that every position stays reachable.
        long long r = random.Next();
        // While i + 1 exceeds range, each pass takes one more draw and widens range to
        // range·(kMax+1)+kMax, so after one extra draw range is (kMax+1)² − 1.
        for (long long range = RandomSource::kMax; i + 1 > range; range = range * (RandomSource::kMax + 1) + RandomSource::kMax)
            r = r * (RandomSource::kMax + 1) + random.Next();
        std::swap(items_[size_t(i)], items_[size_t(r % (i + 1))]);
    }
}
