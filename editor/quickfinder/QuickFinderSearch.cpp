#include "editor/quickfinder/QuickFinderSearch.h"

#include "db/OpenConnection.h"
#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/DatabaseLock.h"

#include <QThread>
#include <sqlite3.h>

namespace {

const QString kJoin = QStringLiteral("/");
constexpr int kBusyStepMsec = 10;

std::vector<QString> Expanded(const std::vector<QString> &texts)
{
    std::vector<QString> expanded;
    for (const QString &text : texts)
        expanded.push_back(ExpandPartOfSpeechTags(text));
    return expanded;
}

} // namespace

QuickFinderSearch::QuickFinderSearch(QString databasePath, QObject *parent)
    : QObject(parent), shared_(std::make_shared<Shared>())
{
    qRegisterMetaType<QList<QuickFinderRow>>();
    shared_->databasePath = std::move(databasePath);
}

QuickFinderSearch::~QuickFinderSearch()
{
    Stop();
}

void QuickFinderSearch::Start()
{
    if (worker_)
        return;
    if (shared_->stop) {
        // The worker let go keeps the old state; a new one starts afresh, counting on.
        auto fresh = std::make_shared<Shared>();
        fresh->databasePath = shared_->databasePath;
        fresh->generation = shared_->generation.load();
        shared_ = fresh;
    }
    shared_->owner = this;
    worker_ = QThread::create([shared = shared_] { Run(shared); });
    // Below the window's thread, but never the idle class: on a busy machine that class gets
    // no time at all, and the search (and a close waiting for it to stop) would never end.
    worker_->start(QThread::LowPriority);
}

void QuickFinderSearch::Stop()
{
    if (!worker_)
        return;
    shared_->stop = true;
    {
        QMutexLocker text(&QuickFinderTextLock());
        shared_->wake.wakeAll();
    }
    bool opened = false;
    {
        QMutexLocker owner(&shared_->ownerLock);
        shared_->owner = nullptr; // nothing is reported from here on
        opened = shared_->running != nullptr;
        if (opened)
            shared_->running->Interrupt();
    }
    if (opened || worker_->isFinished()) {
        // Interrupted, the worker ends at its next step.
        worker_->wait();
        delete worker_;
    } else {
        connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
        if (worker_->isFinished()) {
            worker_->wait();
            delete worker_;
        }
    }
    worker_ = nullptr;
}

bool QuickFinderSearch::IsRunning() const
{
    return worker_ && worker_->isRunning();
}

quint64 QuickFinderSearch::Generation() const
{
    return shared_->generation;
}

bool QuickFinderSearch::Search(const QString &text)
{
    if (text.isEmpty())
        return false;
    QMutexLocker lock(&QuickFinderTextLock());
    shared_->pending = std::make_unique<Request>(Request{text, ++shared_->generation});
    shared_->wake.wakeOne();
    return true;
}

void QuickFinderSearch::Cancel()
{
    QMutexLocker lock(&QuickFinderTextLock());
    shared_->pending.reset();
    ++shared_->generation;
}

void QuickFinderSearch::Run(const std::shared_ptr<Shared> &shared)
{
    sqliteplus::Connection connection;
    // Without its own connection the worker finds nothing until the editor starts again.
    if (!OpenConnection(connection, shared->databasePath))
        return;
    sqlite3_busy_handler(connection.Handle(), &QuickFinderSearch::WaitWhileBusy, shared.get());
    {
        QMutexLocker lock(&shared->ownerLock);
        if (shared->stop)
            return; // let go while it was opening
        shared->running = &connection;
    }
    Request request;
    while (shared->TakeRequest(request)) {
        const std::vector<int> qids = FindQids(*shared, connection, request.text);
        QList<QuickFinderRow> rows;
        if (!ReadRows(*shared, connection, qids, rows))
            continue;
        // A newer text, or the end, makes these results worthless.
        QMutexLocker lock(&shared->ownerLock);
        if (shared->owner && !shared->Superseded())
            emit shared->owner->Found(request.generation, request.text, rows);
    }
    QMutexLocker lock(&shared->ownerLock);
    shared->running = nullptr;
}

bool QuickFinderSearch::Shared::TakeRequest(Request &request)
{
    QMutexLocker lock(&QuickFinderTextLock());
    while (!stop && !pending)
        wake.wait(&QuickFinderTextLock());
    if (stop)
        return false;
    request = *pending;
    pending.reset();
    taken = request.generation;
    return true;
}

// Every newer text, and a cancel, counts the generation up: no lock is needed to see it.
bool QuickFinderSearch::Shared::Superseded() const
{
    return stop || generation != taken;
}

std::vector<int> QuickFinderSearch::FindQids(Shared &shared, sqliteplus::Connection &connection, const QString &text)
{
    std::vector<int> qids;
    QMutexLocker database(&DatabaseLock());
    // The query stops as soon as a newer text waits: it then fails as interrupted.
    connection.SetProgressHandler(kProgressSteps, [&shared] { return shared.Superseded(); });
    if (!zdb3::QuestionIdsByAnswerPatternShortestFirst(sqliteplus::NewStatement(connection), QString(text + u'*'),
                                                       kResultLimit, qids))
        qids.clear();
    connection.SetProgressHandler(0, {});
    return qids;
}

bool QuickFinderSearch::ReadRows(Shared &shared, sqliteplus::Connection &connection, const std::vector<int> &qids,
                                 QList<QuickFinderRow> &rows)
{
    const StatementPtr handle = sqliteplus::NewStatement(connection);
    for (int qid : qids) {
        if (shared.Superseded())
            return false;
        QuickFinderRow row;
        row.qid = qid;
        try {
            // The database is touched only under the lock, one question at a time, so a
            // set's save waits for one read at most.
            QMutexLocker database(&DatabaseLock());
            const zdb3::Question question = zdb3::LoadQuestion(handle, qid);
            row.answer = JoinNonEmpty(question.GetAnswerList(), kJoin);
            row.question = JoinNonEmpty(Expanded(question.GetQuestionList()), kJoin);
            row.hint = JoinNonEmpty(question.GetHintList(), kJoin);
            row.description = JoinNonEmpty(question.GetDescriptionList(), kJoin);
        } catch (const std::exception &e) {
            TraceSqliteException(e);
        } catch (const QString &) {
            // A question deleted since the query shows as its id alone.
        }
        rows.append(row);
    }
    return true;
}

// Another program's write lock: wait for it as the connection's busy timeout would, but
// give up at once when the text is no longer wanted, so that closing never waits on it.
int QuickFinderSearch::WaitWhileBusy(void *shared, int attempts)
{
    if (static_cast<Shared *>(shared)->Superseded() || attempts * kBusyStepMsec >= sqliteplus::Connection::kBusyTimeoutMsec)
        return 0;
    QThread::msleep(kBusyStepMsec);
    return 1;
}
