#pragma once

#include "db/PointStat.h"
#include "db/LockPatience.h"
#include "study/FinishedRun.h"
#include "study/PendingRunFolder.h"

#include <QElapsedTimer>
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
#include <set>
#include <vector>

namespace sqliteplus { class Connection; }
class PointInfoFile;
class QThread;
class QTimer;
class RandomSource;
class RunMessageSink;
class RunNoticeSink;

// Writes the end of every study run (trash marks, the addition to the smart-learning list,
// the run's records) on a thread and a connection of its own, one run after another, for
// as long as the program runs. A finished run is never given up for a cause that may pass:
// while another program holds the database's write lock it waits its turn, however long
// that takes; while the database cannot be written (the disk full, an input/output error)
// or opened, it is tried again every little while. Its file in the pending folder is
// written when it is handed over and removed once it has landed and its points are in the
// point statistics file, so a run that has not landed when the program ends lands at its
// next start, and adds its points once whatever moment the program was killed at. A run
// whose file cannot be written is kept in memory and its file tried again with the run.
//
// The caller waits up to the patience; a run that has not landed by then (at once, when the
// cause is the disk) is reported pending with what the learner is to be told, and lands in
// the background. Everything the worker is given is used on the UI thread only: messages,
// the point statistics and their file, the random source.
class RunSaveWorker : public QObject
{
    Q_OBJECT

public:
    // A wait for the lock is cut into turns this long, so that between them the worker
    // takes up new runs and sees the program end.
    static constexpr int kTurnMsec = 200;
    // A run the database could not take for another reason than the lock is tried again
    // after this long: a disk does not empty itself from one moment to the next.
    static constexpr int kRetryMsec = 5000;

    // Why a run has not landed yet; the learner is told which.
    enum class Holdup
    {
        Lock,
        Disk,
        CannotOpen,
    };
    // What the learner is told of a run that waits: why, and whether it is safe on disk.
    static QString PendingMessage(Holdup holdup, bool kept, const QString &databasePath);
    // What the learner is told when a run reported not kept on disk lands after all.
    static const QString kLandedAfterAllMessage;
    // What the learner is told when a run landed but its points could not be saved to the
    // point statistics file at path.
    static QString PointsUnsavedMessage(const QString &path);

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
        int patienceMsec = kWritePatienceMsec;
        int retryMsec = kRetryMsec;
        // Where the learner hears of a run that landed after its window closed; none: the
        // standard output.
        RunNoticeSink *notices = nullptr;
        // Hears each step of a landing as it is taken, with its trace line and the run's
        // token, on the thread that took it: the kill harness stops the program there.
        std::function<void(const char *step, const QString &token)> stepTaken = {};
    };

    enum class Landing
    {
        Saved,
        // The records were refused; the messages told the learner why.
        NotSaved,
        // Not landed within the patience, or the database could not take it, or the caller
        // stopped waiting: it lands later. The text says why and whether it is safe.
        Pending,
    };
    // Called once, on the UI thread, with the text to show beside the landing: for a run
    // that landed, the addition to the smart-learning list; for a pending run, what the
    // learner is told about it. Never after the receiver given with it is gone.
    using Landed = std::function<void(Landing landing, const QString &text)>;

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
        // Its file is in the pending folder.
        bool kept = false;
        // When to try it next, on the worker's clock; 0: at its turn.
        qint64 retryAtMsec = 0;
        // Why it did not land at its last try.
        std::optional<Holdup> holdup;
    };
    struct Done
    {
        quint64 id = 0;
        Landing landing = Landing::Saved;
        QString token;
        QString userName;
        QStringList messages;
        QString notice;
        // What the run adds to the point statistics, once back on the UI thread.
        std::optional<PointStat> points;
    };
    // A run the database could not take for another reason than the lock: its caller
    // hears it at once.
    struct Held
    {
        quint64 id = 0;
        Holdup holdup = Holdup::Disk;
        bool kept = false;
        QString databasePath;
    };
    struct Caller
    {
        QPointer<QObject> receiver;
        Landed landed;
        QTimer *patience = nullptr;
        bool kept = false;
        QString databasePath;
    };
    // One try's result: landed (or refused for good), or to be tried again.
    struct Attempt
    {
        std::optional<Done> done;
        std::optional<Holdup> holdup;
    };

    void Work();
    void ReadPendingFolder(std::unique_lock<std::mutex> &lock);
    // The first run whose turn has come; none before then.
    std::optional<size_t> NextReady(qint64 nowMsec) const;
    std::optional<qint64> NextRetry() const;
    void TakeTurn(std::unique_lock<std::mutex> &lock, size_t index);
    Attempt TryToLand(const FinishedRun &run);
    // Nothing once the database is open; else what holds the run up.
    std::optional<Holdup> OpenDatabase(const QString &path);
    void Step(const char *line, const QString &token);
    void Deliver();
    void CountPoints(const Done &done);
    void SavePoints();
    void TellPointsUnsaved();
    void Forget(const QString &token);
    void Report(quint64 id, Landing landing, const QString &notice);
    void ReportPending(quint64 id, Holdup holdup);
    std::optional<Caller> TakeCaller(quint64 id);
    void Inform(const QString &text);

    Setup setup_;
    PendingRunFolder folder_;
    std::map<quint64, Caller> callers_;
    // Runs whose learner was told they are not safe on disk, until they land.
    std::set<quint64> toldUnkept_;
    // Runs whose points are in the point statistics in memory but not in their file yet.
    QStringList pointsUnsaved_;
    bool toldCountedRunsUnsaved_ = false;
    // Since the point statistics file last failed to save, the learner knows; cleared by a
    // save that went through.
    bool toldPointsUnsaved_ = false;
    // The worker is being destroyed: nobody is left to be told.
    bool ending_ = false;
    quint64 lastId_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    std::vector<Done> done_;
    std::vector<Held> held_;
    QStringList setAside_;
    bool readFolder_ = false;
    bool stop_ = false;
    // Used on the worker thread only.
    QElapsedTimer clock_;
    std::unique_ptr<sqliteplus::Connection> connection_;
    QString openPath_;
    std::unique_ptr<QThread> thread_;
};
