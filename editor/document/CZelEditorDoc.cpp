#include "editor/document/CZelEditorDoc.h"

#include "db/LockWaitText.h"
#include "db/ReadSnapshot.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/EditorDocPort.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"

#include <algorithm>

int CZelEditorDoc::last_load_steps = 0;

namespace {

// Ends the messages of a save that another writer kept from starting: the edits stay for
// another try.
const QString kEditsKept = QStringLiteral("\n編集した内容はそのまま残っています．");

// Every 1000 steps of the load: "(12.3 %)" against the last load, or a plain count on the
// first one.
QString LoadProgressText(int count, int expected)
{
    QString text = QStringLiteral("問題集を取得中です．しばらくお待ちください... ");
    if (expected == 0)
        return text + QStringLiteral("(%1)").arg(count);
    const qint64 tenths = qint64(count) * 1000 / expected;
    return text + QStringLiteral("(%1.%2 %)").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

CZelEditorDoc::CZelEditorDoc(sqliteplus::Connection &connection, EditorDocPort &port, QObject *parent)
    : QObject(parent), connection_(connection), port_(port)
{
}

int CZelEditorDoc::IdFromPathText(const QString &path)
{
    int start = path.size();
    while (start > 0 && path.at(start - 1).isDigit() && path.at(start - 1).unicode() < 128)
        --start;
    if (start == path.size())
        return -1;
    bool ok = false;
    const int id = path.mid(start).toInt(&ok);
    return ok ? id : -1;
}

bool CZelEditorDoc::OnOpenDocument(const QString &path)
{
    SetLoadWorker::Request request;
    request.sid = IdFromPathText(path);
    return Load(request) == SetLoadWorker::Outcome::Read;
}

SetLoadWorker::Outcome CZelEditorDoc::OpenSet(const QString &text, const std::set<int> &openSids)
{
    SetLoadWorker::Request request;
    const bool byPath = std::any_of(text.begin(), text.end(), [](QChar c) { return c < u'0' || c > u'9'; });
    if (byPath)
        request.slashPath = text;
    else
        request.sid = IdFromPathText(text);
    request.setsOnly = true;
    request.openSids = openSids;
    return Load(request);
}

SetLoadWorker::Outcome CZelEditorDoc::Load(const SetLoadWorker::Request &request)
{
    const QString savedStatus = port_.StatusText();
    qid_table.clear();
    readRows_.reset();
    loadedPath_.reset();
    const int expected = last_load_steps;
    SetLoadWorker worker(connection_.FilePath(), request, savePatienceMsec_);
    SetLoadWorker::Result read = worker.Run([&](const PatientWork::Progress &progress) {
        const QString text = progress.waiting ? WaitingText(progress.waitedMsec) : LoadProgressText(progress.done, expected);
        port_.SetStatusText(text);
        return progress.waiting ? port_.KeepLoading(text, 0, 0) : port_.KeepLoading(text, progress.done, expected);
    });
    port_.SetStatusText(savedStatus);
    port_.LoadEnded();
    sid = read.sid;
    TracePrintf("%s%d\n", TraceLines::kExtractedId, sid);
    switch (read.outcome) {
    case SetLoadWorker::Outcome::Read:
        break;
    case SetLoadWorker::Outcome::Cancelled:
        Trace(QStringLiteral("the load of set %1 was cancelled\n").arg(sid));
        return read.outcome;
    case SetLoadWorker::Outcome::GivenUp:
        port_.ShowMessage(QStringLiteral("問題集を開けませんでした．\n\nデータベースのファイルを他のプログラムが使用中です．"
                                         "しばらくしてから，もう一度開いてください．"),
                          QString());
        return read.outcome;
    case SetLoadWorker::Outcome::Failed:
        // A part of the set's rows would pass for the whole set, and a save would write it.
        port_.ShowMessage(QStringLiteral("問題集を開けませんでした．\n\nデータベースのファイルを読み込めませんでした．"), QString());
        return read.outcome;
    case SetLoadWorker::Outcome::NoSet:
    case SetLoadWorker::Outcome::AlreadyOpen:
        return read.outcome;
    }
    last_load_steps = int(read.steps);
    qid_table = std::move(read.rows);
    readRows_ = qid_table;
    loadedPath_ = read.setPath;
    // As EnsureEmptyLastLine, from what the worker read: the window's connection is not
    // asked, as another program may hold the database again by now.
    if (qid_table.empty() || !read.lastRowEmpty)
        qid_table.push_back(NextNewId());
    return read.outcome;
}

QString CZelEditorDoc::WaitingText(qint64 waitedMsec) const
{
    return LockWaitText(waitedMsec, savePatienceMsec_);
}

void CZelEditorDoc::SetPathName(const QString &path, bool addToRecentList)
{
    const int id = IdFromPathText(path);
    if (id <= 0) {
        // -1 (no digits) is no set either, however the caller came by the text.
        port_.ShowMessage(QStringLiteral("ID が不正です"), path);
        return;
    }
    QString setPath;
    if (id == sid && loadedPath_)
        setPath = *loadedPath_;
    else
        zdb3::GetElementPath(Handle(), setPath, id);
    pathName_ = setPath;
    if (addToRecentList)
        port_.AddToRecentList(id);
    UpdateTitle();
}

int CZelEditorDoc::StoredRowCount() const
{
    int count = 0;
    for (int id : qid_table)
        count += id >= 0 ? 1 : 0;
    return count;
}

void CZelEditorDoc::UpdateTitle()
{
    title_ = QStringLiteral("%1 [%2]%3").arg(pathName_, QString::number(StoredRowCount()), modified_ ? QStringLiteral("*") : QString());
    emit TitleChanged();
}

QuestionHandle CZelEditorDoc::QuestionOf(int id) const
{
    auto it = ChangedQuestions.find(id);
    if (it != ChangedQuestions.end())
        return it->second;
    return std::make_shared<zdb3::Question>(Handle(), id);
}

std::optional<QuestionHandle> CZelEditorDoc::WholeQuestionOf(int id) const
{
    const ReadSnapshot snapshot(*Handle()->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken())
        return std::nullopt;
    auto edited = ChangedQuestions.find(id);
    QuestionHandle question;
    if (edited != ChangedQuestions.end()) {
        question = edited->second;
    } else if (std::optional<zdb3::Question> whole = zdb3::ReadWholeQuestion(Handle(), id)) {
        return std::make_shared<zdb3::Question>(*whole);
    } else {
        question = std::make_shared<zdb3::Question>(Handle(), id); // a row not stored yet
    }
    // What an edit has not loaded yet is read now, while the read lock is held.
    question->GetQuestionList();
    question->GetAnswerList();
    question->GetHintList();
    question->GetDescriptionList();
    question->GetPronounceList();
    question->GetWavFileName();
    question->GetExt1();
    question->GetExt2();
    question->GetMode();
    question->GetCtime();
    question->GetUtime();
    return question;
}

QuestionHandle CZelEditorDoc::EditedQuestion(int id)
{
    QuestionHandle &entry = ChangedQuestions[id];
    if (!entry)
        entry = std::make_shared<zdb3::Question>(Handle(), id);
    return entry;
}

bool CZelEditorDoc::EnsureEmptyLastLine()
{
    // A second empty row does no harm: the close removes the empty rows at the end.
    const ReadSnapshot snapshot(connection_, kReadPatienceMsec);
    if (snapshot.Taken() && !qid_table.empty() && zdb3::LoadQuestion(Handle(), qid_table.back()).IsEmpty())
        return false;
    qid_table.push_back(NextNewId());
    return true;
}

bool CZelEditorDoc::ReloadQidTable()
{
    const ReadSnapshot snapshot(connection_, kReadPatienceMsec);
    if (!snapshot.Taken()) {
        qid_table = readRows_.value_or(std::vector<int>());
        return false;
    }
    qid_table.clear();
    const bool read = zdb3::GetSectionQuestionIds(Handle(), qid_table, sid);
    readRows_ = read ? std::optional(qid_table) : std::nullopt;
    return read;
}

QString CZelEditorDoc::SaveProgressText(const EditorSaveWorker::Progress &progress) const
{
    if (!progress.waiting)
        return QStringLiteral("問題集を保存中です．しばらくお待ちください...");
    return WaitingText(progress.waitedMsec);
}

void CZelEditorDoc::ShowSaveFailure(const EditorSaveWorker::Result &result)
{
    using Outcome = EditorSaveWorker::Outcome;
    switch (result.outcome) {
    case Outcome::Saved:
    case Outcome::Cancelled: // the maker knows
    case Outcome::RowsFailed: // the failed statement is on the standard error stream
        return;
    case Outcome::NewQuestionFailed:
        port_.ShowMessage(QStringLiteral("ユーザ問題の追加に失敗しました\n\n qid : %1").arg(result.failedId), QString());
        return;
    case Outcome::QuestionFailed:
        port_.ShowMessage(QStringLiteral("保存に失敗しました\n\n qid : %1").arg(result.failedId), QString());
        return;
    case Outcome::CannotBegin:
        port_.ShowMessage(QStringLiteral("保存に失敗しました\n\n 更新を開始できませんでした"), QString());
        return;
    case Outcome::CommitFailed:
        port_.ShowMessage(QStringLiteral("保存に失敗しました\n\n コミット失敗"), QString());
        return;
    case Outcome::GivenUp:
        port_.ShowMessage(QStringLiteral("保存できませんでした．\n\nデータベースのファイルを他のプログラムが使用中です．"
                                         "しばらくしてから，もう一度保存してください．")
                              + kEditsKept,
                          QString());
        return;
    }
}

void CZelEditorDoc::TellOthersChanges(const EditorSaveWorker::Result &result)
{
    QStringList lines;
    if (result.leftInTrash > 0)
        lines << QStringLiteral("・%1 個の問題がゴミ箱に移されていました．問題集には戻していません．").arg(result.leftInTrash);
    if (result.editedInTrash > 0)
        lines << QStringLiteral("・そのうち %1 個の問題への編集は，ゴミ箱の問題に保存しました．").arg(result.editedInTrash);
    if (result.addedByOthers > 0)
        lines << QStringLiteral("・%1 個の問題が問題集に加えられていました．問題集の最後に残しています．").arg(result.addedByOthers);
    if (lines.isEmpty())
        return;
    port_.ShowMessage(QStringLiteral("問題集を保存しました．\n\nこの問題集を開いた後で，他のプログラムが問題集を変更していました．\n")
                          + lines.join(u'\n'),
                      QString());
}

EditorSaveWorker::Job CZelEditorDoc::NewJob() const
{
    EditorSaveWorker::Job job;
    job.sid = sid;
    job.rows = qid_table;
    job.readRows = readRows_;
    return job;
}

EditorSaveWorker::Result CZelEditorDoc::Write(EditorSaveWorker::Job job)
{
    if (saving_)
        return EditorSaveWorker::Result(EditorSaveWorker::Outcome::Cancelled);
    // A transaction of this program's own connection (an import, whose progress window
    // lets the maker go on editing) holds the lock the worker would wait for, while the
    // import waits for the save to end.
    if (connection_.InTransaction()) {
        port_.ShowMessage(QStringLiteral("保存できませんでした．\n\nこのプログラムがデータベースに書き込んでいる最中です．"
                                         "書き込みが終わってから，もう一度保存してください．")
                              + kEditsKept,
                          QString());
        return EditorSaveWorker::Result(EditorSaveWorker::Outcome::CannotBegin);
    }
    saving_ = true;
    EditorSaveWorker worker(connection_.FilePath(), std::move(job), savePatienceMsec_);
    const EditorSaveWorker::Result result = worker.Run([this](const EditorSaveWorker::Progress &progress) {
        // While waiting for the lock the bar moves without a share.
        const qint64 total = progress.waiting ? 0 : progress.total;
        return port_.KeepSaving(SaveProgressText(progress), progress.done, total);
    });
    port_.SaveEnded();
    saving_ = false;
    ShowSaveFailure(result);
    return result;
}

bool CZelEditorDoc::DoFileSave()
{
    if (!modified_)
        return true;
    EditorSaveWorker::Job job = NewJob();
    for (const auto &[id, question] : ChangedQuestions)
        job.edited.emplace(id, *question);
    const EditorSaveWorker::Result result = Write(std::move(job));
    if (result.outcome != EditorSaveWorker::Outcome::Saved)
        return false;
    for (const auto &[n, q] : result.newIds)
        Trace(QStringLiteral("added qid=%1, and deleted qid=%2\n updated ChangedQuestions : %1\n").arg(q).arg(n));
    qid_table = result.rows;
    readRows_ = result.rows;
    ChangedQuestions.clear();
    new_qid_counter = 0;
    TellOthersChanges(result);
    return true;
}

bool CZelEditorDoc::DeleteEmptyLines()
{
    const sqliteplus::StatementPtr handle = Handle();
    ReadSnapshot snapshot(connection_, kReadPatienceMsec);
    bool storedRowErased = false;
    while (!qid_table.empty()) {
        const int position = int(qid_table.size()) - 1;
        const int id = qid_table.back();
        // While another program holds the database a stored empty row stays for a later
        // close, and so does a row never stored that was edited.
        const bool empty = snapshot.Taken() ? zdb3::LoadQuestion(handle, id).IsEmpty()
                                            : id < 0 && ChangedQuestions.count(id) == 0;
        if (!empty)
            break;
        qid_table.pop_back();
        storedRowErased = storedRowErased || id >= 0;
        Trace(QStringLiteral("deleted empty line : %1 (qid=%2)\n").arg(position).arg(id));
    }
    // The save's own connection waits for no read lock of this one.
    snapshot.End();
    // The empty row for typing was never stored: a set that was only looked at is not
    // written at all.
    if (!storedRowErased)
        return true;
    EditorSaveWorker::Job job = NewJob();
    job.stampSet = false;
    const EditorSaveWorker::Result result = Write(std::move(job));
    if (result.outcome != EditorSaveWorker::Outcome::Saved)
        return false;
    qid_table = result.rows;
    readRows_ = result.rows;
    TellOthersChanges(result);
    return true;
}

bool CZelEditorDoc::SaveModified()
{
    if (saving_)
        return false; // closing waits until the save has landed
    if (!modified_)
        return true;
    // While another program holds the database, the set's path as the title shows it.
    QString setPath = pathName_;
    if (const ReadSnapshot snapshot(connection_, kReadPatienceMsec); snapshot.Taken())
        zdb3::GetElementPath(Handle(), setPath, sid);
    switch (port_.AskSave(QStringLiteral("%1 への変更を保存しますか？").arg(setPath))) {
    case EditorDocPort::SaveAnswer::Cancel:
        return false;
    case EditorDocPort::SaveAnswer::Yes:
        if (!DoFileSave())
            return false;
        modified_ = false;
        return true;
    case EditorDocPort::SaveAnswer::No:
        ReloadQidTable();
        ChangedQuestions.clear();
        return true;
    }
    return false;
}

void CZelEditorDoc::OnCloseDocument()
{
    DeleteEmptyLines();
}
