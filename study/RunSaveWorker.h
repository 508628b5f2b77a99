#pragma once

#include "db/SavePatience.h"
#include "study/FinishedRun.h"
#include "study/PendingRunFolder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class FinishedRunLanding;
namespace sqliteplus { class Connection; }
class PointInfoFile;
class QThread;
class QTimer;
class RandomSource;
class RunMessageSink;

// Writes the end of every study run (trash marks, the addition to the smart-learning list,
// the run's records) on a thread and a connection of its own, one run after another, for
// as long as the program runs. While another program holds the database's write lock a
// run waits its turn there, however long that takes: a finished run is never given up.
// Its file in the pending folder is written when it is handed over and removed once it has
// landed, so a run that has not landed when the program ends lands at its next start.
//
// The caller waits up to the patience; a run that has not landed by then is reported
// pending and lands in the background. Everything the worker is given is used on the UI
// thread only: messages, the point statistics and their file, the random source.
class RunSaveWorker : public QObject
{
    Q_OBJECT

public:
    // A study window waits this long for its run to land before it closes and leaves the
    // run to land later: the patience of every save of the programs.
    static constexpr int kPatienceMsec = kSavePatienceMsec;
    // A wait for the lock is cut into turns this long, so that between them the worker
    // takes up new runs and sees the program end.
    static constexpr int kTurnMsec = 200;

    struct Setup
    {
        // Where runs wait until they land (PendingRunFolder).
        QString pendingFolder;
        RunMessageSink &messages;
        // The application's point statistics and the file they are saved to.
        PointInfoFile &points;
        QString pointsFilePath;
        // Draws the sample question of each run when the run is handed over.
        RandomSource &random;
        int patienceMsec = kPatienceMsec;
    };

    enum class Landing
    {
        Saved,
        // The records were refused; the messages told the learner why.
        NotSaved,
        // Not landed within the patience, or the caller stopped waiting: it lands later,
        // which the caller tells the learner.
        Pending,
    };
    // Called once, on the UI thread, with the notice to show beside the landing (the
    // addition to the smart-learning list); never after the receiver given with it is gone.
    using Landed = std::function<void(Landing landing, const QString &notice)>;

    explicit RunSaveWorker(Setup setup, QObject *parent = nullptr);
    // Stops trying at the end of the current turn. A run landed by then has its points
    // added; the others stay in the pending folder.
    ~RunSaveWorker() override;

    // Hands a finished run over: it gets its token and its sample question's number here.
    // The messages of its landing are shown whenever it lands; landed hears how it went.
    // A run with nothing to write is Saved at once.
    void Save(FinishedRun run, QObject *receiver, Landed landed);
    // The learner will not wait: every run still awaited is reported pending now.
    void StopWaiting();
    // Hands over the runs an earlier run of the program left in the pending folder. A file
    // that is no run is set aside and the learner told.
    void LandPendingRuns();
    // Whether a run handed over has not landed yet.
    bool HasRunsToLand() const;

signals:
    // A run landed after it was reported pending, or one of the pending folder did: the
    // records the windows show are out of date.
    void PendingRunLanded();

private:
    struct Queued
    {
        // 0 for a run of the pending folder, which has no caller.
        quint64 id = 0;
        FinishedRun run;
    };
    struct Done
    {
        quint64 id = 0;
        Landing landing = Landing::Saved;
        QStringList messages;
        QString notice;
        // Adds the run to the point statistics once it is back on the UI thread.
        std::shared_ptr<FinishedRunLanding> writer;
    };
    struct Caller
    {
        QPointer<QObject> receiver;
        Landed landed;
        QTimer *patience = nullptr;
    };

    void Work();
    void ReadPendingFolder(std::unique_lock<std::mutex> &lock);
    // One turn at the front run; nothing when it is to be tried again.
    std::optional<Done> TryToLand(const FinishedRun &run);
    bool OpenDatabase(const QString &path);
    void Deliver();
    void Report(quint64 id, Landing landing, const QString &notice);
    void ReportPending(quint64 id);
    std::optional<Caller> TakeCaller(quint64 id);

    Setup setup_;
    PendingRunFolder folder_;
    std::map<quint64, Caller> callers_;
    quint64 lastId_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    std::vector<Done> done_;
    QStringList setAside_;
    bool readFolder_ = false;
    bool stop_ = false;
    // Used on the worker thread only.
    std::unique_ptr<sqliteplus::Connection> connection_;
    QString openPath_;
    std::unique_ptr<QThread> thread_;
};
