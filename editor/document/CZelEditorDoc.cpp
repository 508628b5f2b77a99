#include "editor/document/CZelEditorDoc.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/DatabaseLock.h"
#include "editor/document/EditorDocPort.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"

#include <QDateTime>

int CZelEditorDoc::last_load_steps = 0;

namespace {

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
    sid = IdFromPathText(path);
    TracePrintf("%s%d\n", TraceLines::kExtractedId, sid);
    const sqliteplus::StatementPtr handle = Handle();
    const QString savedStatus = port_.StatusText();
    qid_table.clear();

    int count = 0;
    const int expected = last_load_steps;
    bool stopped = false;
    connection_.SetProgressHandler(1000, [&] {
        const QString text = LoadProgressText(count, expected);
        port_.SetStatusText(text);
        ++count;
        stopped = !port_.KeepLoading(text, count, expected);
        return stopped;
    });
    zdb3::GetSectionQuestionIds(handle, qid_table, sid);
    connection_.SetProgressHandler(0, {});
    port_.SetStatusText(savedStatus);
    if (stopped) {
        // A part of the set's rows would pass for the whole set.
        qid_table.clear();
        Trace(QStringLiteral("the load of set %1 was cancelled\n").arg(sid));
        return false;
    }
    last_load_steps = count;

    EnsureEmptyLastLine();
    return true;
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

QuestionHandle CZelEditorDoc::EditedQuestion(int id)
{
    QuestionHandle &entry = ChangedQuestions[id];
    if (!entry)
        entry = std::make_shared<zdb3::Question>(Handle(), id);
    return entry;
}

bool CZelEditorDoc::EnsureEmptyLastLine()
{
    if (!qid_table.empty() && zdb3::LoadQuestion(Handle(), qid_table.back()).IsEmpty())
        return false;
    qid_table.push_back(NextNewId());
    return true;
}

bool CZelEditorDoc::ReloadQidTable()
{
    qid_table.clear();
    return zdb3::GetSectionQuestionIds(Handle(), qid_table, sid);
}

bool CZelEditorDoc::WriteRows(const sqliteplus::StatementPtr &handle, const std::vector<int> &rows)
{
    try {
        zdb3::Section section = zdb3::LoadSection(handle, sid);
        return section.SetQuestions(rows);
    } catch (const QString &) {
        return false;
    }
}

bool CZelEditorDoc::FailSave(const sqliteplus::StatementPtr &handle, const QString &message)
{
    RollbackTransaction(handle);
    DatabaseLock().unlock();
    if (!message.isEmpty())
        port_.ShowMessage(message, QString());
    return false;
}

// The new rows get their questions and the edits are written under the final ids inside
// the transaction, but the document takes those ids only once COMMIT has succeeded: after
// a failure its negative ids and edited questions stay as they were, ready for another try.
bool CZelEditorDoc::DoFileSave()
{
    if (!modified_)
        return true;
    const sqliteplus::StatementPtr handle = Handle();
    Trace(QStringLiteral("DoFileSave() : entering critical-section\n"));
    DatabaseLock().lock();
    Trace(QStringLiteral("DoFileSave() : entered critical-section\n"));
    if (!BeginTransaction(handle)) {
        DatabaseLock().unlock();
        port_.ShowMessage(QStringLiteral("保存に失敗しました\n\n コミット失敗"), QString());
        return false;
    }

    std::vector<int> rows = qid_table;
    std::map<int, int> newIds;
    for (int &id : rows) {
        if (id >= 0)
            continue;
        const int q = zdb3::CreateEmptyQuestion(handle);
        if (q < 0)
            return FailSave(handle, QStringLiteral("ユーザ問題の追加に失敗しました\n\n qid : %1").arg(id));
        Trace(QStringLiteral("added user-question : %1 -> %2\n").arg(id).arg(q));
        newIds[id] = q;
        id = q;
    }
    if (!WriteRows(handle, rows))
        return FailSave(handle, QString());

    std::map<int, QuestionHandle> saved;
    for (const auto &[id, question] : ChangedQuestions) {
        const int qid = id < 0 ? newIds.count(id) ? newIds[id] : -1 : id;
        if (qid < 0)
            continue; // an edit of a row that is no longer in the set
        saved[qid] = question;
    }
    for (const auto &[qid, question] : saved) {
        zdb3::Question row = *question;
        row.SetQid(qid);
        if (!row.Save())
            return FailSave(handle, QStringLiteral("保存に失敗しました\n\n qid : %1").arg(qid));
        Trace(QStringLiteral("saved question : %1\n").arg(qid));
    }

    zdb3::ElementInfo info = zdb3::LoadElementInfo(handle, sid);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    info.SetUtime(now);
    if (info.GetCtime() == 0)
        info.SetCtime(now);
    info.Save();

    const bool committed = CommitTransaction(handle); // rolls back when it fails
    DatabaseLock().unlock();
    if (!committed) {
        port_.ShowMessage(QStringLiteral("保存に失敗しました\n\n コミット失敗"), QString());
        return false;
    }
    for (const auto &[n, q] : newIds)
        Trace(QStringLiteral("added qid=%1, and deleted qid=%2\n updated ChangedQuestions : %1\n").arg(q).arg(n));
    qid_table = rows;
    ChangedQuestions.clear();
    new_qid_counter = 0;
    return true;
}

bool CZelEditorDoc::DeleteEmptyLines()
{
    const sqliteplus::StatementPtr handle = Handle();
    bool erased = false;
    while (!qid_table.empty()) {
        const int position = int(qid_table.size()) - 1;
        const int id = qid_table.back();
        if (!zdb3::LoadQuestion(handle, id).IsEmpty())
            break;
        qid_table.pop_back();
        erased = true;
        Trace(QStringLiteral("deleted empty line : %1 (qid=%2)\n").arg(position).arg(id));
    }
    if (!erased)
        return true;

    DatabaseLock().lock();
    if (!BeginTransaction(handle)) {
        DatabaseLock().unlock();
        return false;
    }
    if (!WriteRows(handle, qid_table)) {
        RollbackTransaction(handle);
        DatabaseLock().unlock();
        return false;
    }
    const bool committed = CommitTransaction(handle);
    DatabaseLock().unlock();
    if (!committed)
        port_.ShowMessage(QStringLiteral("保存に失敗しました\n\n コミット失敗"), QString());
    return committed;
}

bool CZelEditorDoc::SaveModified()
{
    if (!modified_)
        return true;
    QString setPath;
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
