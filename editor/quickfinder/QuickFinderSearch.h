#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace sqliteplus {
class Connection;
}

// One found question as the result list shows it: its lists joined by "/".
struct QuickFinderRow
{
    int qid = 0;
    QString answer;
    QString question; // part-of-speech tags expanded
    QString hint;
    QString description;
};

// Finds the questions of the whole database whose answer begins with a typed text, on a
// worker thread of idle priority with a connection of its own, so that typing stays fluid.
// The newest text replaces one the worker has not taken yet, and cancels the running query;
// only its results are reported. The worker never waits on the thread that owns this
// object: results travel as a queued signal tagged with the generation of their text.
class QuickFinderSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kResultLimit = 50;
    // Virtual-machine steps between two looks at whether the query is still wanted.
    static constexpr int kProgressSteps = 100;

    explicit QuickFinderSearch(QString databasePath, QObject *parent = nullptr);
    ~QuickFinderSearch() override;

    void Start();
    // Interrupts whatever the worker does and waits for it to end; it ends at once.
    void Stop();
    bool IsRunning() const;

    // Hands the text to the worker; false (nothing sent) for an empty text. The text is a
    // prefix pattern: GLOB's wildcards *, ? and [...] keep their meaning, case counts.
    bool Search(const QString &text);
    // Drops the text not yet taken and makes the results of every text sent so far stale;
    // a running query is cancelled.
    void Cancel();
    // The generation of the last text sent; results of older ones are stale.
    quint64 Generation() const { return generation_; }

signals:
    // Emitted on the worker; receivers on other threads get it queued.
    void Found(quint64 generation, const QString &text, const QList<QuickFinderRow> &rows);

private:
    struct Request
    {
        QString text;
        quint64 generation = 0;
    };

    void Run();
    bool TakeRequest(Request &request);
    bool Superseded() const;
    std::vector<int> FindQids(sqliteplus::Connection &connection, const QString &text);
    bool ReadRows(sqliteplus::Connection &connection, const std::vector<int> &qids, QList<QuickFinderRow> &rows);
    static int WaitWhileBusy(void *self, int attempts);

    const QString databasePath_;
    QThread *worker_ = nullptr;
    QWaitCondition wake_;                // guarded by QuickFinderTextLock
    std::unique_ptr<Request> pending_;   // guarded by QuickFinderTextLock
    std::atomic<bool> stop_{false};
    std::atomic<quint64> generation_{0};
    std::atomic<quint64> taken_{0};      // the generation the worker searches for
    QMutex connectionLock_;              // guards running_ against the interrupt of Stop
    sqliteplus::Connection *running_ = nullptr;
};

Q_DECLARE_METATYPE(QuickFinderRow)
