#pragma once

#include "planning/smartlearning/RetentionHistory.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The table of the smart-learning list's average retention over the display period, as
// the rate export writes it: 1000 samples evenly over the period, written from the second.
namespace RateTable {

inline constexpr int kSamples = 1000;

// The file name proposed for a period of that many days: "wholerate%03d.xls".
QString ProposedFileName(int periodDays);

// Sample m (1..1000) of the period from start to now, truncated to whole seconds.
qint64 SampleTime(qint64 start, qint64 now, int m);

// The summed retention of every question at each sample; a question adds nothing before
// its first point. progress(done questions) stops the work when it returns false, which
// gives nothing.
std::optional<std::vector<double>> Sums(const std::map<int, RetentionPoints> &histories, qint64 start, qint64 now,
                                        const std::function<bool(int done)> &progress = {});

// The file: "時刻\tレート" and one line per sample from the second on, each the sample's local
// time and the average over questionCount questions (those without history count as 0);
// CP932 with CR LF. progress(done lines) stops it when it returns false, giving nothing.
std::optional<QByteArray> FileBytes(const std::vector<double> &sums, int questionCount, qint64 start, qint64 now,
                                    const std::function<bool(int done)> &progress = {});

} // namespace RateTable
