#pragma once

#include <deque>
#include <vector>

class RandomSource;

// A double-ended queue of question ids; positions count from 0 at the front. Lookups that
// find nothing give -1.
class QidQueue
{
public:
    QidQueue() = default;
    explicit QidQueue(const std::vector<int> &qids);

    int Front() const;
    // Removes and returns the element at a random position; -1 when empty.
    int PopRandom(RandomSource &random);
    int GetAt(int position) const;
    int IndexOf(int qid) const;
    bool Contains(int qid) const;
    bool RemoveAt(int position);
    // Removes, for each element of other, the first equal element here; false when at
    // least one was absent (the others are still removed).
    bool RemoveAll(const QidQueue &other);
    void AppendAll(const QidQueue &other);
    // The standard shuffle: position i swaps with a random position up to i.
    void Shuffle(RandomSource &random);

    void PushBack(int qid) { items_.push_back(qid); }
    void PushFront(int qid) { items_.push_front(qid); }
    int PopFront();
    void Clear() { items_.clear(); }
    int Size() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    std::vector<int> ToVector() const { return {items_.begin(), items_.end()}; }

    bool operator==(const QidQueue &other) const = default;

private:
    std::deque<int> items_;
};
