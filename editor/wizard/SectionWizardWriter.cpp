#include "editor/wizard/SectionWizardWriter.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "platform/Trace.h"

#include <QDateTime>

SectionWizardWriter::SectionWizardWriter(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

int SectionWizardWriter::Write(const QString &name, const std::vector<WizardRow> &rows, const Progress &progress)
{
    error_.clear();
    TracePrintf("parent item fid : %d\n", zdb3::kRootFolderId);
    int sid = -1;
    if (BeginTransaction(handle_)) {
        sid = WriteRows(name, rows, progress);
        if (sid < 0)
            RollbackTransaction(handle_);
        else if (!CommitTransaction(handle_))
            sid = -1;
    }
    if (sid < 0)
        error_ = QStringLiteral("問題集の追加に失敗しました");
    return sid;
}

int SectionWizardWriter::WriteRows(const QString &name, const std::vector<WizardRow> &rows, const Progress &progress)
{
    int sid = -1;
    try {
        const QString free =
            zdb3::MakeUniqueElementName(handle_, zdb3::kRootFolderId, zdb3::StoredElementName(name));
        sid = zdb3::LoadFolder(handle_, zdb3::kRootFolderId).AddSection(free);
    } catch (...) {
        return -1;
    }
    if (sid < 0)
        return -1;
    TracePrintf("new section sid : %d\n", sid);
    // The ids CreateEmptyQuestion would give, one after the other.
    const int next = qMax(zdb3::kFirstQuestionId,
                          GetSqlIntNoThrowOf(handle_, QStringLiteral("SELECT max(qid)+1 FROM question")));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const size_t n = rows.size();
    int reported = -1;
    for (size_t i = 0; i < n; ++i) {
        const int qid = next + int(i);
        const WizardRow &row = rows[i];
        if (!ExecuteSql(handle_,
                        QStringLiteral("INSERT INTO question VALUES(?,?,?,'',?,'','',65535,?,?,'','','','','')"),
                        {qid, row.question, row.answer, row.description, now, now})
            || !ExecuteSql(handle_, QStringLiteral("INSERT INTO section VALUES(?,?)"), {sid, qid}))
            return -1;
        const int percent = int((i + 1) * 100 / n);
        if (progress && percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    return sid;
}
