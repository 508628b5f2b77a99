#pragma once

#include "planning/historychoice/AutoSelect.h"
#include "planning/smartlearning/SmartLearningLevels.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThread;
namespace sqliteplus { class Connection; }

// What the page lists, read on the worker's connection with the first choice: the list's
// questions that have an answer, by id, and the level counts of the whole list.
struct SmartLearningListRead
{
    std::vector<int> ids;
    LevelGroupCounts counts;
};

// Makes the smart-learning choice of the next run away from the UI thread, on a connection
// of its own, so that the main dialog shows while a long list is still being weighed. The
// page owns it; it lives on the UI thread, and the result reaches it there. Stopping (or
// destroying it) interrupts the choice and waits only for its thread to notice.
class SmartLearningChoiceWorker : public QObject
{
    Q_OBJECT

public:
    explicit SmartLearningChoiceWorker(QObject *parent = nullptr);
    ~SmartLearningChoiceWorker() override;

    // Starts a choice from the database file at databasePath; one still running is stopped
    // first. The random source is used on the worker's thread until the choice arrives.
    // With readList, the list of request.sid is read first and arrives before the choice.
    void Start(const QString &databasePath, const AutoSelectRequest &request, RandomSource &random,
               bool readList = false);
    // Interrupts a running choice and waits for its thread; its result never arrives.
    void Stop();

    // A choice was started and its result has not arrived yet.
    bool IsBusy() const { return busy_; }

    // Tests make the choice wait this long before it reads, so that it is still being made
    // when they act.
    void SetStartDelayMsec(int msec) { startDelayMsec_ = msec; }

    // Waits for the choice, the window alive meanwhile (events are handled). True when the
    // result arrived; false when the choice was stopped, or the worker went, meanwhile.
    bool Wait();

signals:
    // On the UI thread: the status line of a step of the choice.
    void Status(const QString &text);
    // On the UI thread, before Chosen, when the list was asked for.
    void ListRead(const SmartLearningListRead &list);
    // On the UI thread: the choice, as DoAutoSelect made it.
    void Chosen(const AutoSelectResult &result);
    // After Chosen, and when a running choice was stopped.
    void Ended();

private:
    void Run(const QString &databasePath, const AutoSelectRequest &request, RandomSource &random, bool readList,
             int generation);
    void OnResult(const std::optional<SmartLearningListRead> &list, const AutoSelectResult &result, int generation);

    bool busy_ = false;
    int startDelayMsec_ = 0;
    // Tells a result that arrives after a stop or a newer start from the current one; read
    // and written on the UI thread only.
    int generation_ = 0;
    std::atomic<bool> stopRequested_{false};
    // Wakes the start delay when a stop comes.
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    std::mutex connectionMutex_;
    sqliteplus::Connection *connection_ = nullptr;
    std::unique_ptr<QThread> thread_;
};
