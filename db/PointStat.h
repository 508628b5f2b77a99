#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// One 536-byte block of a learner's point statistics: counts, answer seconds and the
// latest run of a period, as they are sent to the ranking server. The block keeps its
// bytes as stored, so a record read from a file is written back unchanged.
class PointStat
{
public:
    static constexpr int kSize = 536;
    using Bytes = std::array<char, kSize>;

    PointStat();
    explicit PointStat(const Bytes &bytes) : bytes_(bytes) {}

    // The four counts and the three times 0, both texts empty.
    void Clear();

    int Correct() const;
    void SetCorrect(int count);
    int Incorrect() const;
    void SetIncorrect(int count);
    int Points() const;
    void SetPoints(int points);
    // A text of a question of the latest run.
    QString LatestQuestion() const;
    void SetLatestQuestion(const QString &text);
    // The slash path of the question set of the latest run.
    QString LatestSet() const;
    void SetLatestSet(const QString &path);
    int Seconds() const;
    void SetSeconds(int seconds);
    qint64 LatestTime() const;
    void SetLatestTime(qint64 time);
    // End time of the run that started the block; kept, never read back by the program.
    qint64 FirstTime() const;
    void SetFirstTime(qint64 time);

    // Adds the run's counts, points and seconds to target and takes its latest time and
    // set; its question only when it has one. target's first time stays.
    static bool Accumulate(PointStat &target, const PointStat &run);

    const Bytes &RawBytes() const { return bytes_; }

    bool operator==(const PointStat &other) const { return bytes_ == other.bytes_; }

private:
    Bytes bytes_;
};
