#pragma once

#include "study/RunLogWriter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class RandomSource;
class RunMessageSink;
class QThread;

namespace zdb3 { class DailyLog; }

// Writes a finished run's records, after moving the questions the learner put in the trash
// box out of the run's set, on a thread and a connection of its own. While another
// program holds the database's write lock the save waits its turn there (up to the busy
// time-out), and the study window goes on painting and taking keys meanwhile. What belongs
// to the UI thread (the message telling why a save failed, the point statistics and their
// file, the random source) is used only on it: the message is shown and the run's points
// are added when the save lands.
class RunSaveWorker : public QObject
{
    Q_OBJECT

public:
    // databasePath is the file of the application's connection; the others as for
    // RunLogWriter, all used on the UI thread only.
    RunSaveWorker(QString databasePath, const StudyContext &context, RunMessageSink &messages, RandomSource &random,
                  RunLogWriter::PointStatistics points, QObject *parent = nullptr);
    // Waits for a save under way: a run is never left half written, and its points are
    // added even when nobody waits for the landing any longer.
    ~RunSaveWorker() override;

    // Starts moving trashQids from the run's set to its trash box, dated at the log's end
    // time, and then writing the run (as RunLogWriter::SaveRun); landed is called on the UI
    // thread once the records are stored or refused, true when they are stored. A question
    // that cannot be moved stays in its set, and the records are written all the same. One
    // save at a time.
    void Save(const zdb3::DailyLog &log, const std::vector<int> &trashQids, int points, int keystrokes, qint64 now,
              std::function<void(bool saved)> landed);

    // An import in the editor holds the write lock for its whole transaction (an import
    // refused leaves nothing behind), which may outlast a statement's busy time-out. The
    // worker then tries again up to this long in all before the run is given up: waiting
    // costs the learner no frozen window, a run given up is lost.
    static constexpr int kPatienceMsec = 60 * 1000;

private:
    struct Job;
    void Write(Job &job);
    void MoveToTrash(Job &job);
    void Land();
    void WaitForThread();

    QString databasePath_;
    StudyContext context_;
    RunMessageSink &messages_;
    RandomSource &random_;
    RunLogWriter::PointStatistics points_;
    std::unique_ptr<Job> job_;
    std::unique_ptr<QThread> thread_;
};
