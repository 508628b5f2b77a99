#pragma once

#include "study/FinishedRun.h"

#include <QString>
#include <QStringList>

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

    // The runs of the folder, oldest first. A file that is no finished run is renamed to
    // its name followed by ".damaged" and named in setAside, so that nothing of it is lost
    // and it is not read again.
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

    QString folder_;
};
