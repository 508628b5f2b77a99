/*
 * Lists the trash rows with their set path, expanded texts, answers and local deletion time, and
 * puts rows back into their sets or drops them from the trash. Load reads through the window's own
 * handle. Restore and Delete write through the handle the caller passes, on which the caller holds
 * a transaction. Restore wraps each row in its own savepoint and returns at once, with
 * transactionLost set, when SQLite has ended that transaction.
 */
#include "tools/TrashBox.h"

#include "db/SavepointGuard.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/StringUtils.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/SectionQueries.h"
#include "db/zdb3/SectionTrashQueries.h"

#include <QDateTime>

namespace {

// A negative date means no deletion time and gives empty text; any other value is read as seconds
// since the epoch and shown in local time.
QString FormatDeleteDate(qint64 date)
{
    if (date < 0)
        return QString();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(date);
    if (!local.isValid())
        return QString();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::asprintf("%4d/%02d/%02d %02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute());
}

// Each question text goes through ExpandPartOfSpeechTags, in order; Load joins the results for the
// list, while answers are joined as stored.
std::vector<QString> Expanded(const std::vector<QString> &items)
{
    std::vector<QString> expanded;
    for (const QString &item : items)
        expanded.push_back(ExpandPartOfSpeechTags(item));
    return expanded;
}

bool IsSet(const StatementPtr &handle, int sid)
{
    const int type = zdb3::GetElementType(handle, sid);
    return type == zdb3::kEditorSectionType || type == zdb3::kProgramSectionType;
}

} // namespace

TrashBox::TrashBox(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

bool TrashBox::Load(std::vector<Row> &rows) const
{
    rows.clear();
    std::vector<Entry> entries;
    if (!zdb3::ReadTrashEntries(handle_, entries))
        return false;
    for (const Entry &entry : entries) {
        Row row;
        row.entry = entry;
        zdb3::GetElementPath(handle_, row.setPath, entry.sid);
        const zdb3::Question question = zdb3::LoadQuestion(handle_, entry.qid);
        row.texts = JoinNonEmpty(Expanded(question.GetQuestionList()), kListSeparator);
        row.answers = JoinNonEmpty(question.GetAnswerList(), kListSeparator);
        row.firstText = ExpandPartOfSpeechTags(question.GetQuestion(0));
        row.date = FormatDeleteDate(entry.deleteDate);
        rows.push_back(row);
    }
    return true;
}


TrashBox::RestoreOutcome TrashBox::Restore(const sqliteplus::StatementPtr &handle, const std::vector<Row> &rows) const
{
    RestoreOutcome outcome;
    for (const Row &row : rows) {
        const Entry &entry = row.entry;
        if (!IsSet(handle, entry.sid)) {
            outcome.messages.append(
                QStringLiteral("'%1' の元の問題集が見つからないため、元に戻せません\n\n・問題集が削除された可能性があります")
                    .arg(row.firstText));
            continue;
        }
        // When counting throws, -1 stays, so the present >= 0 test below fails the row and it gets
        // the "could not restore" message.
        int present = -1; // unreadable: the row is refused below
        try {
            present = zdb3::CountQuestionInSection(handle, entry.sid, entry.qid);
        } catch (const QString &) {
        }
        // Only a question absent from its set is added. One already there (present > 0) gets a
        // message, yet its trash row is still removed and it is not counted as restored.
        const bool add = present == 0;
        if (present > 0) {
            outcome.messages.append(
                QStringLiteral("問題集 %1 に\n'%2' は既に存在しています\n\n・削除後に再度追加された可能性があります")
                    .arg(row.setPath, row.firstText));
        }
        SavepointGuard savepoint(handle, QStringLiteral("trash_row"));
        // The && chain stops at the first failing step, and Release is reached only when every
        // step before it succeeded; otherwise the savepoint is left unreleased.
        const bool done = present >= 0 && savepoint.IsSet()
            && (!add || zdb3::Section(handle, entry.sid).AddQuestion(entry.qid))
            && zdb3::DeleteTrashEntry(handle, entry.sid, entry.qid) && savepoint.Release();
        if (done) {
            // A row whose question was already in its set counts as done but adds nothing to
            // restored.
            outcome.restored += add ? 1 : 0;
            continue;
        }
        // Once the transaction is gone, the remaining rows are not tried and the outcome so far is
        // returned.
        if (savepoint.TransactionLost()) {
            outcome.transactionLost = true;
            return outcome;
        }
        outcome.messages.append(QStringLiteral("'%1' を元に戻せませんでした").arg(row.firstText));
    }
    return outcome;
}

bool TrashBox::Delete(const sqliteplus::StatementPtr &handle, const std::vector<Row> &rows) const
{
    for (const Row &row : rows) {
        // Stops at the first failing row; the earlier deletes stay inside the caller's
        // transaction.
        if (!zdb3::DeleteTrashEntry(handle, row.entry.sid, row.entry.qid))
            return false;
    }
    return true;
}

QString TrashBox::DatabasePath() const
{
    return handle_->GetConnection()->FilePath();
}

QString TrashBox::RestoredMessage(int count)
{
    return QStringLiteral("%1 個の問題を元に戻しました").arg(count);
}

QString TrashBox::DeleteConfirmation(const std::vector<Row> &rows)
{
    // One row names its first text; otherwise the count is shown, so 3 rows give "これらの 3 個の問題を…".
    if (rows.size() == 1)
        return QStringLiteral("'%1' を（ゴミ箱から）削除しますか？").arg(rows.front().firstText);
    return QStringLiteral("これらの %1 個の問題を（ゴミ箱から）削除しますか？").arg(rows.size());
}
