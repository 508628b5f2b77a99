#pragma once

#include "study/FinishedRun.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

// The finished runs not stored yet, one file each ("<token>.json") in a folder beside the
// learners' option files. A run's file is written, whole or not at all, before the run's
// first try at the database and removed once the run has landed, so that a run is in the
// database, or here, whatever moment the program ends at. One file a run: the worker adds
// and removes runs without rewriting the others.
class PendingRunFolder
{
public:
    // The folder of the pending runs of a program whose option files are in optionsFolder.
    static QString InOptionsFolder(const QString &optionsFolder);

    explicit PendingRunFolder(QString folder);

    const QString &Path() const { return folder_; }

    // Writes the run's file; false (traced) when it could not be written whole.
    bool Keep(const FinishedRun &run);
    // Removes the run's file; false (traced) when it is still there.
    bool Forget(const QString &token);

    // The largest run file read. A run holds each question of its set once, and a learner
    // answering one question a second for a whole day answers 86,400: the file of a run of
    // kMaxRunQuestions questions, each written at its widest (every count and time with all
    // its digits, the question in the trash box too), stays within it. Anything larger is
    // no file of this program's, and reading it would take that much memory.
    static constexpr qint64 kMaxRunQuestions = 100'000;
    static constexpr qint64 kMaxQuestionBytes = 512;
    static constexpr qint64 kMaxRunFileBytes = kMaxRunQuestions * kMaxQuestionBytes + (qint64(1) << 20);

    // The runs of the folder, oldest first. An entry under a run file's name that is no
    // finished run (damaged, larger than kMaxRunFileBytes, or no regular file at all: a
    // link, a pipe, a device, a folder, never read) is renamed to its name followed by
    // ".damaged" and named in setAside, so that nothing of it is lost and it is not read
    // again. The temporary files of writes that a killed program left behind are settled
    // first: one written whole becomes its run's file, the others go.
    struct Contents
    {
        std::vector<FinishedRun> runs;
        QStringList setAside;
    };
    Contents Read();

    // What the learner is told about the files set aside.
    static QString SetAsideMessage(const QStringList &paths);

private:
    QString FilePath(const QString &token) const;
    QString SetAside(const QString &path);
    void SettleTemporaryFiles();

    QString folder_;
    // Held while a run's file is written and while the temporary files are settled, so
    // that the settling never takes the file of a write under way.
    std::mutex writing_;
};
