/*
 * Exports spoken answers one question per Step call. Each Step loads the next question, picks a
 * free file name from its first answer in the folder, and passes both to the Speaker. The written
 * count goes up only when the file exists afterwards.
 */
#include "tools/WavExport.h"

#include "db/zdb3/RowLoading.h"
#include "platform/SafeFileName.h"

#include <QFileInfo>

namespace {

constexpr int kNumberedNames = 100;

} // namespace

std::optional<QString> WavExport::ChooseWavPath(const QString &folder, const QString &answer)
{
    QString name = answer;
    ReplaceInvalidFileNameChars(name);
    const QString base = folder + u'/' + name;
    const QString plain = base + QLatin1String(".wav");
    if (!QFileInfo::exists(plain))
        return plain;
    for (int i = 0; i < kNumberedNames; ++i) {
        // Numbers are two digits, zero-padded: i 7 gives "answer_07.wav".
        const QString numbered = base + QStringLiteral("_%1.wav").arg(i, 2, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(numbered))
            return numbered;
    }
    return std::nullopt;
}

WavExport::WavExport(sqliteplus::StatementPtr handle, std::vector<int> qids, QString folder, Speaker speaker)
    : handle_(std::move(handle)), qids_(std::move(qids)), folder_(std::move(folder)), speaker_(std::move(speaker))
{
}

void WavExport::Step()
{
    if (AtEnd())
        return;
    // next_ advances before the checks below, so a skipped question still counts as done.
    const QString answer = zdb3::LoadQuestion(handle_, qids_[next_++]).GetAnswer(0);
    if (answer.isEmpty())
        return;
    const std::optional<QString> path = ChooseWavPath(folder_, answer);
    if (!path)
        return;
    speaker_(answer, *path);
    // The Speaker's return value is not used; only the file's presence decides whether it is
    // counted.
    if (QFileInfo::exists(*path))
        ++written_;
}

QString WavExport::ProgressTitle() const
{
    const int total = Total();
    // qint64 keeps Done() * 100 from overflowing; 3 of 8 gives 37, and an empty list reads 100 %.
    const int percent = total > 0 ? int(qint64(Done()) * 100 / total) : 100;
    return QStringLiteral("%1/%2 (%3 %)").arg(Done()).arg(total).arg(percent);
}

QString WavExport::Summary() const
{
    return QStringLiteral("%1 個の問題データから %2 個の wav ファイルを生成しました").arg(Done()).arg(Written());
}
