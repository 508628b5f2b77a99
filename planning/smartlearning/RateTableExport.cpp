/*
 * Drives the rate export on the UI thread: it lists the list's non-empty questions, asks for the
 * file, then reads their histories, sums their retention and formats the file in three stages
 * shown in one progress window. The bytes are written only after every stage has finished; a
 * cancel in any stage returns without a message, and only the write's outcome is reported.
 */
#include "planning/smartlearning/RateTableExport.h"

#include "db/zdb3/ForgettingCurve.h"
#include "db/zdb3/QuestionIds.h"
#include "planning/smartlearning/RateTable.h"
#include "planning/smartlearning/RetentionHistory.h"
#include "platform/CProgressDlg.h"
#include "platform/FileDialogs.h"
#include "platform/SafeFileWriter.h"

#include <QMessageBox>
#include <QStandardPaths>

namespace {

void ShowMessage(QWidget *owner, const QString &text)
{
    QMessageBox::information(owner, QStringLiteral("ZEL7"), text);
}

} // namespace

RateTableExport::FileChooser RateTableExport::SaveDialog()
{
    return [](QWidget *owner, const QString &proposed, QString &chosen) {
        return SelectFileDialog(owner, proposed, chosen, QStringLiteral("xls"),
                                QStringLiteral("出力ファイル名を指定してください"),
                                {{QStringLiteral("Excel(*.xls)"), QStringLiteral("*.xls")},
                                 {QStringLiteral("すべて(*.*)"), QStringLiteral("*.*")}},
                                false);
    };
}

RateTableExport::RateTableExport(sqliteplus::StatementPtr handle, int uid, int listSid, int periodDays,
                                 std::function<qint64()> clock)
    : handle_(std::move(handle)), uid_(uid), listSid_(listSid), periodDays_(periodDays), clock_(std::move(clock))
{
}

void RateTableExport::Run(QWidget *owner, const FileChooser &chooseFile)
{
    std::vector<int> qids;
    zdb3::GetNonEmptyQuestionIds(handle_, qids, listSid_);
    if (qids.empty())
        return;
    // The learner's documents folder stands where the system drive's root was proposed.
    const QString proposed = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/'
                             + RateTable::ProposedFileName(periodDays_);
    QString path;
    if (!chooseFile(owner, proposed, path))
        return;

    CProgressDlg progress;
    progress.Create();
    const qint64 now = clock_();
    // start and now are read once here and passed unchanged to both Sums and FileBytes, so the
    // sampled times and the dated lines match.
    const qint64 start = now - qint64(periodDays_) * zdb3::kSecondsPerDay;
    progress.SetMessage(QStringLiteral("[1/3] 履歴データを収集しています"));
    std::map<int, RetentionPoints> histories;
    // A database failure leaves the histories read so far; a cancel ends the export.
    RetentionHistory::Read(handle_, uid_, qids, histories,
                           [&](int done) { return progress.SetProgress(done, qint64(qids.size())); });
    // Read's result does not tell a cancel from a database failure, so the progress window is
    // asked instead.
    if (progress.IsCancelled())
        return;
    progress.SetMessage(QStringLiteral("[2/3] 忘却曲線を計算しています"));
    const std::optional<std::vector<double>> sums = RateTable::Sums(
        histories, start, now, [&](int done) { return progress.SetProgress(done, qint64(histories.size())); });
    if (!sums)
        return;
    progress.SetMessage(QStringLiteral("[3/3] 出力しています"));
    const std::optional<QByteArray> bytes = RateTable::FileBytes(
        *sums, int(qids.size()), start, now,
        [&](int done) { return progress.SetProgress(done, RateTable::kSamples - 1); });
    if (!bytes)
        return;
    progress.CloseAfter(0);
    // The file is touched only here, after all three stages; a failed write is the one case
    // reported as an error.
    if (!SafeFileWriter::WriteFile(path, *bytes)) {
        ShowMessage(owner, QStringLiteral("ファイルを開けませんでした"));
        return;
    }
    ShowMessage(owner, QStringLiteral("出力完了"));
}
