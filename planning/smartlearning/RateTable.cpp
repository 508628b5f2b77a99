/*
 * Turns question histories into the rate export: Sums samples each question's retention at 1000
 * evenly spaced times and adds them per sample, and FileBytes turns those sums into averaged,
 * dated lines. Both take the same start and now, so SampleTime yields the same times in each.
 */
#include "planning/smartlearning/RateTable.h"

#include "platform/TextCodec.h"

#include <QDateTime>

namespace RateTable {

namespace {

// How often the work reports its progress.
constexpr int kProgressStep = 10;

} // namespace

QString ProposedFileName(int periodDays)
{
    return QString::asprintf("wholerate%03d.xls", periodDays);
}

qint64 SampleTime(qint64 start, qint64 now, int m)
{
    // With now - start = 864000, m = 1 falls 864 s after start and m = 1000 falls on now; the
    // product is truncated toward zero.
    return start + qint64(double(now - start) * m * 0.001);
}

std::optional<std::vector<double>> Sums(const std::map<int, RetentionPoints> &histories, qint64 start, qint64 now,
                                        const std::function<bool(int done)> &progress)
{
    std::vector<double> sums(kSamples, 0.0);
    std::vector<qint64> times(kSamples);
    for (int m = 1; m <= kSamples; ++m)
        times[size_t(m - 1)] = SampleTime(start, now, m);
    int done = 0;
    for (const auto &[qid, points] : histories) {
        for (int m = 0; m < kSamples; ++m) {
            if (const std::optional<int> retention = RetentionHistory::RetentionAt(points, times[size_t(m)]))
                sums[size_t(m)] += *retention;
        }
        // Progress is told after every 10th question only, so with 25 questions it hears 10 and 20
        // and nothing at the end.
        if (++done % kProgressStep == 0 && progress && !progress(done))
            return std::nullopt;
    }
    return sums;
}

std::optional<QByteArray> FileBytes(const std::vector<double> &sums, int questionCount, qint64 start, qint64 now,
                                    const std::function<bool(int done)> &progress)
{
    QString text = QStringLiteral("時刻\tレート\r\n");
    // Sample m sits at index m - 1; lines run from m = 2, so there are 999 of them and progress is
    // told at 10, 20, ..., 990.
    for (int m = 2; m <= kSamples && m <= int(sums.size()); ++m) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(SampleTime(start, now, m));
        const double average = questionCount > 0 ? sums[size_t(m - 1)] / questionCount : 0.0;
        text += QString::asprintf("%04d/%02d/%02d %02d:%02d\t%.3f\r\n", time.date().year(), time.date().month(),
                                  time.date().day(), time.time().hour(), time.time().minute(), average);
        if ((m - 1) % kProgressStep == 0 && progress && !progress(m - 1))
            return std::nullopt;
    }
    return TextCodec::EncodeCp932(text);
}

} // namespace RateTable
