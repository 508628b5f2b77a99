#include "editor/quickfinder/QuickFinderSearch.h"

#include "db/OpenConnection.h"
#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/DatabaseLock.h"

#include <QThread>
#include <sqlite3.h>

namespace {

const QString kJoin = QStringLiteral("/");
const QString kFindSql =
    QStringLiteral("SELECT qid FROM question WHERE answer GLOB ? ORDER BY LENGTH(answer), answer LIMIT ?");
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
    : QObject(parent), databasePath_(std::move(databasePath))
{
    qRegisterMetaType<QList<QuickFinderRow>>();
}

QuickFinderSearch::~QuickFinderSearch()
{
    Stop();
}

void QuickFinderSearch::Start()
{
    if (worker_)
        return;
    stop_ = false;
    worker_ = QThread::create([this] { Run(); });
    worker_->start(QThread::IdlePriority);
}

void QuickFinderSearch::Stop()
{
    if (!worker_)
        return;
    stop_ = true;
    {
        QMutexLocker text(&QuickFinderTextLock());
        wake_.wakeAll();
    }
    {
        QMutexLocker connection(&connectionLock_);
        if (running_)
            running_->Interrupt();
    }
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
}

bool QuickFinderSearch::IsRunning() const
{
    return worker_ && worker_->isRunning();
}

bool QuickFinderSearch::Search(const QString &text)
{
    if (text.isEmpty())
        return false;
    QMutexLocker lock(&QuickFinderTextLock());
    pending_ = std::make_unique<Request>(Request{text, ++generation_});
    wake_.wakeOne();
    return true;
}

void QuickFinderSearch::Cancel()
{
    QMutexLocker lock(&QuickFinderTextLock());
    pending_.reset();
    ++generation_;
}

void QuickFinderSearch::Run()
{
    sqliteplus::Connection connection;
    // Without its own connection the worker finds nothing until the editor starts again.
    if (!OpenConnection(connection, databasePath_))
        return;
    sqlite3_busy_handler(connection.Handle(), &QuickFinderSearch::WaitWhileBusy, this);
    {
        QMutexLocker lock(&connectionLock_);
        running_ = &connection;
    }
    Request request;
    while (TakeRequest(request)) {
        const std::vector<int> qids = FindQids(connection, request.text);
        QList<QuickFinderRow> rows;
        // A newer text, or the end, makes these results worthless.
        if (ReadRows(connection, qids, rows) && !Superseded())
            emit Found(request.generation, request.text, rows);
    }
    QMutexLocker lock(&connectionLock_);
    running_ = nullptr;
}

bool QuickFinderSearch::TakeRequest(Request &request)
{
    QMutexLocker lock(&QuickFinderTextLock());
    while (!stop_ && !pending_)
        wake_.wait(&QuickFinderTextLock());
    if (stop_)
        return false;
    request = *pending_;
    pending_.reset();
    taken_ = request.generation;
    return true;
}

// Every newer text, and a cancel, counts the generation up: no lock is needed to see it.
bool QuickFinderSearch::Superseded() const
{
    return stop_ || generation_ != taken_;
}

std::vector<int> QuickFinderSearch::FindQids(sqliteplus::Connection &connection, const QString &text)
{
    std::vector<int> qids;
    QMutexLocker database(&DatabaseLock());
    // The query stops as soon as a newer text waits: it then fails as interrupted.
    connection.SetProgressHandler(kProgressSteps, [this] { return Superseded(); });
    if (!QueryIntColumn(sqliteplus::NewStatement(connection), qids, kFindSql, {QString(text + u'*'), kResultLimit}))
        qids.clear();
    connection.SetProgressHandler(0, {});
    return qids;
}

bool QuickFinderSearch::ReadRows(sqliteplus::Connection &connection, const std::vector<int> &qids,
                                 QList<QuickFinderRow> &rows)
{
    const StatementPtr handle = sqliteplus::NewStatement(connection);
    for (int qid : qids) {
        if (Superseded())
            return false;
        QuickFinderRow row;
        row.qid = qid;
        try {
            // The database is touched only under the lock, one question at a time, so a
            // save on the UI thread waits for one read at most.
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
int QuickFinderSearch::WaitWhileBusy(void *self, int attempts)
{
    auto *search = static_cast<QuickFinderSearch *>(self);
    if (search->Superseded() || attempts * kBusyStepMsec >= sqliteplus::Connection::kBusyTimeoutMsec)
        return 0;
    QThread::msleep(kBusyStepMsec);
    return 1;
}
