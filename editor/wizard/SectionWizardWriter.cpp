/*
 * Writes the wizard's rows as one new section in the root folder, all inside one transaction.
 * Write opens the transaction and lets WriteRows check and write everything. A failure rolls it
 * back, and a failed commit also counts as failure. error_ holds the reason, with a generic
 * message when none was set.
 */
#include "editor/wizard/SectionWizardWriter.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementName.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/QuestionRow.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/SectionRowWriter.h"
#include "platform/Trace.h"

#include <QDateTime>

SectionWizardWriter::SectionWizardWriter(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

int SectionWizardWriter::Write(const QString &name, const std::vector<WizardRow> &rows, const Progress &progress)
{
    error_.clear();
    TracePrintf("parent item fid : %d\n", zdb3::kRootFolderId);
    int sid = -1;
    // When the transaction cannot begin, sid stays -1 and the generic error is set below.
    if (BeginTransaction(handle_)) {
        sid = WriteRows(name, rows, progress);
        if (sid < 0)
            RollbackTransaction(handle_);
        else if (!CommitTransaction(handle_))
            sid = -1;
    }
    // The generic text only fills in when WriteRows or the transaction calls set no reason.
    if (sid < 0 && error_.isEmpty())
        error_ = QStringLiteral("問題集の追加に失敗しました");
    return sid;
}

int SectionWizardWriter::WriteRows(const QString &name, const std::vector<WizardRow> &rows, const Progress &progress)
{
    // The ids CreateEmptyQuestion would give, one after the other; rows that would pass the
    // last id, or a row with a value too long to export and import again, refuse the whole
    // set before anything is written.
    const qint64 next = zdb3::NewQuestionId(handle_);
    // Every row needs one consecutive id starting at next; when fewer ids are free than there are
    // rows, nothing is written.
    if (qint64(rows.size()) > zdb3::FreeQuestionIds(next)) {
        error_ = zdb3::QuestionIdLimitText();
        return -1;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const WizardRow &row = rows[i];
        if (!zdb3::ValueFits(row.answer) || !zdb3::ValueFits(row.question) || !zdb3::ValueFits(row.description)) {
            error_ = zdb3::ValueSizeLimitText() + QStringLiteral(" (%1 行目)").arg(i + 1);
            return -1;
        }
    }
    int sid = -1;
    // An exception while choosing a free name or adding the section becomes -1 with error_ empty,
    // so Write reports the generic message.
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
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const size_t n = rows.size();
    int reported = -1;
    zdb3::QuestionRowWriter questions(handle_);
    zdb3::SectionRowWriter sections(handle_);
    zdb3::QuestionRow question;
    question.ctime = now;
    question.utime = now;
    for (size_t i = 0; i < n; ++i) {
        // Ids run consecutively from next, and the check at the top keeps them within range.
        const int qid = int(next + qint64(i));
        const WizardRow &row = rows[i];
        question.qid = qid;
        question.question = row.question;
        question.answer = row.answer;
        question.description = row.description;
        if (!questions.Write(question) || !sections.Append(sid, qid))
            return -1;
        // n is at least 1 inside the loop. With three rows this reports 33, 66 and 100. With more
        // than 100 rows, reported keeps a percentage from being sent twice. Zero rows create an
        // empty section with no progress call.
        const int percent = int((i + 1) * 100 / n);
        if (progress && percent != reported) {
            reported = percent;
            progress(percent);
        }
    }
    return sid;
}
