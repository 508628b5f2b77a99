/*
 * Builds the result list's rows from a run's daily log, in the log's question order. RunRow fills
 * in what the log alone knows. StudyResultRowsOfRun marks the database cells as awaited, while
 * ReadStudyResultRows reads each question and its memory rate on handle. TryReadStudyResultRows
 * does the same under one read snapshot and gives nothing when the snapshot cannot be taken.
 */
#include "study/result/StudyResultRows.h"

#include "db/ReadSnapshot.h"
#include "db/SqlFormat.h"
#include "db/StringUtils.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/MemoryRate.h"
#include "db/zdb3/Question.h"

const QString kStudyResultAwaitedCell = QStringLiteral("更新待ち");

namespace {

StudyResultRow RunRow(int qid, const zdb3::DailyQuestionLog &counts)
{
    StudyResultRow row;
    row.qid = qid;
    // Both kinds of right answer count: nc1 of 2 and nc2 of 1 give "○○○", and zero gives an empty
    // cell.
    row.rights = QString(counts.nc1 + counts.nc2, QChar(u'○'));
    row.wrongs = QString(counts.ni1 + counts.ni2, QChar(u'×'));
    row.seconds = SqlFormatArgs(u"%5.1f 秒", counts.ReplySec);
    return row;
}

QString LevelChange(int before, int after)
{
    // An unchanged level shows once, as "3"; a change shows both levels, as "2 → 3".
    if (before == after)
        return QString::number(after);
    return SqlFormatArgs(u"%d → %d", before, after);
}

} // namespace

std::vector<StudyResultRow> StudyResultRowsOfRun(const zdb3::DailyLog &log)
{
    std::vector<StudyResultRow> rows;
    rows.reserve(log.questions.size());
    for (const auto &[qid, counts] : log.questions) {
        StudyResultRow row = RunRow(qid, counts);
        row.question = kStudyResultAwaitedCell;
        row.answer = kStudyResultAwaitedCell;
        row.level = kStudyResultAwaitedCell;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<StudyResultRow> ReadStudyResultRows(const sqliteplus::StatementPtr &handle, const zdb3::DailyLog &log,
                                                int uid, int mode, qint64 nowSec)
{
    std::vector<StudyResultRow> rows;
    rows.reserve(log.questions.size());
    for (const auto &[qid, counts] : log.questions) {
        const zdb3::Question question(handle, qid);
        const int rights = counts.nc1 + counts.nc2;
        const int wrongs = counts.ni1 + counts.ni2;

        zdb3::MemoryRate rate(handle, qid, uid, nowSec);
        rate.Load(); // a question never answered keeps the zero state
        // The level must be read before Update, which changes the in-memory rate to what the run's
        // records will store; the row then shows both levels.
        const int before = rate.GetLevel();
        rate.Update(mode, rights, wrongs);

        StudyResultRow row = RunRow(qid, counts);
        row.question = ExpandPartOfSpeechTags(question.GetQuestion(0));
        row.answer = question.GetAnswer(0);
        row.level = LevelChange(before, rate.GetLevel());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::vector<StudyResultRow>> TryReadStudyResultRows(const sqliteplus::StatementPtr &handle,
                                                                  const zdb3::DailyLog &log, int uid, int mode,
                                                                  qint64 nowSec, int patienceMsec)
{
    // The snapshot lives until the function returns, so every question and rate read happens under
    // it.
    const ReadSnapshot snapshot(*handle->GetConnection(), patienceMsec);
    if (!snapshot.Taken())
        return std::nullopt;
    return ReadStudyResultRows(handle, log, uid, mode, nowSec);
}
