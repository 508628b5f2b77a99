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
// object: results travel as a queued signal tagged with the generation of their text. Nor
// does the owner wait on the worker while it is still opening its connection (another
// program's lock may hold that for the whole busy timeout): the worker then ends by itself,
// reporting nothing, and keeps what it needs alive on its own.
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
    // Interrupts whatever the worker does and lets it go: a worker with its connection open
    // ends at once and is waited for; one still opening it is left to end by itself.
    void Stop();
    bool IsRunning() const;

    // Hands the text to the worker; false (nothing sent) for an empty text. The text is a
    // prefix pattern: GLOB's wildcards *, ? and [...] keep their meaning, case counts.
    bool Search(const QString &text);
    // Drops the text not yet taken and makes the results of every text sent so far stale;
    // a running query is cancelled.
    void Cancel();
    // The generation of the last text sent; results of older ones are stale.
    quint64 Generation() const;

signals:
    // Emitted on the worker; receivers on other threads get it queued.
    void Found(quint64 generation, const QString &text, const QList<QuickFinderRow> &rows);

private:
    struct Request
    {
        QString text;
        quint64 generation = 0;
    };
    // What the worker uses: shared with it, so that it outlives this object when the
    // worker is let go.
    struct Shared
    {
        QString databasePath;
        QWaitCondition wake;                // guarded by QuickFinderTextLock
        std::unique_ptr<Request> pending;   // guarded by QuickFinderTextLock
        std::atomic<bool> stop{false};
        std::atomic<quint64> generation{0};
        std::atomic<quint64> taken{0};      // the generation the worker searches for
        QMutex ownerLock;                   // guards owner and running
        QuickFinderSearch *owner = nullptr; // none once the worker is let go
        sqliteplus::Connection *running = nullptr;

        bool Superseded() const;
        bool TakeRequest(Request &request);
    };

    static void Run(const std::shared_ptr<Shared> &shared);
    static std::vector<int> FindQids(Shared &shared, sqliteplus::Connection &connection, const QString &text);
    static bool ReadRows(Shared &shared, sqliteplus::Connection &connection, const std::vector<int> &qids,
                         QList<QuickFinderRow> &rows);
    static int WaitWhileBusy(void *shared, int attempts);

    std::shared_ptr<Shared> shared_;
    QThread *worker_ = nullptr;
};

Q_DECLARE_METATYPE(QuickFinderRow)
