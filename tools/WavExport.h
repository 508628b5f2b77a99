#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The answers of a list of questions spoken into WAV files, one question per step, so
// that a window can show progress and stop between two files. Each file is named after
// the question's first answer.
class WavExport
{
public:
    // Speaks text into a WAV file at path; true when it was written.
    using Speaker = std::function<bool(const QString &text, const QString &path)>;

    // The file for an answer in folder: "answer.wav", or when that exists the first free
    // of "answer_00.wav" to "answer_99.wav"; nothing when all are taken (no file is ever
    // overwritten). The answer is made safe for a file name first.
    static std::optional<QString> ChooseWavPath(const QString &folder, const QString &answer);

    WavExport(sqliteplus::StatementPtr handle, std::vector<int> qids, QString folder, Speaker speaker);

    bool AtEnd() const { return next_ >= qids_.size(); }
    // Speaks the next question's first answer into its file. A question without an answer,
    // whose names are all taken, or whose file did not appear is not counted.
    void Step();

    int Total() const { return int(qids_.size()); }
    int Done() const { return int(next_); }
    int Written() const { return written_; }

    // "%d/%d (%d %%)": the questions done, of all, in whole percent.
    QString ProgressTitle() const;
    // "%d 個の問題データから %d 個の wav ファイルを生成しました" with the questions done
    // (all of them, unless the export was stopped) and the files written.
    QString Summary() const;

private:
    sqliteplus::StatementPtr handle_;
    std::vector<int> qids_;
    QString folder_;
    Speaker speaker_;
    size_t next_ = 0;
    int written_ = 0;
};
