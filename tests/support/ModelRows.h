#pragma once

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementInfo.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/QuestionRow.h"
#include "db/zdb3/Section.h"

#include <initializer_list>

// Rows of fixtures, written through the program's own functions, so that a column added to a
// table changes the program and this file, not every fixture. No test framework here:
// benchmarks and fuzz targets make their databases with it too. Each returns false (or -1)
// when the program refused the row.
namespace modelrows {

using sqliteplus::StatementPtr;
using zdb3::QuestionRow;

// A question row with its qid and texts, the other columns as a new question has them.
inline QuestionRow Question(int qid, const QString &question = QString(), const QString &answer = QString())
{
    QuestionRow row;
    row.qid = qid;
    row.question = question;
    row.answer = answer;
    return row;
}

// A question row as Question makes it, but in no study mode.
inline QuestionRow QuestionInNoMode(int qid, const QString &question, const QString &answer)
{
    QuestionRow row = Question(qid, question, answer);
    row.mode = 0;
    return row;
}

// Writes the question; with a sid, also appends it at the end of that set.
inline bool AddQuestion(const StatementPtr &handle, const QuestionRow &row, int sid = -1)
{
    zdb3::QuestionRowWriter writer(handle);
    if (!writer.Write(row))
        return false;
    return sid < 0 || zdb3::Section(handle, sid).AddQuestion(row.qid);
}

// Questions first to first + count - 1, row i made by makeRow(qid), in no set, through one
// writer: many rows in little time, inside the caller's transaction.
template <class MakeRow>
bool AddQuestionRange(const StatementPtr &handle, int first, int count, MakeRow makeRow)
{
    zdb3::QuestionRowWriter writer(handle);
    for (int qid = first; qid < first + count; ++qid) {
        if (!writer.Write(makeRow(qid)))
            return false;
    }
    return writer.IsReady();
}

inline bool AddToSet(const StatementPtr &handle, int sid, int qid)
{
    return zdb3::Section(handle, sid).AddQuestion(qid);
}

inline bool AddToSet(const StatementPtr &handle, int sid, std::initializer_list<int> qids)
{
    for (int qid : qids) {
        if (!AddToSet(handle, sid, qid))
            return false;
    }
    return true;
}

// The descriptive columns of an element that fixtures set; a new element of the program
// gets the time it was made, a fixture's gets these.
struct ElementFields
{
    QString author{};
    QString writer{};
    QString description{};
    qint64 ctime = 0;
    qint64 utime = 0;
};

namespace detail {

// The program numbers a new row itself (the next free id); fixtures whose cases name their
// ids move the new row to the id asked for. Only the key changes, so no column is spelt.
inline bool MoveKey(const StatementPtr &handle, const char *table, const char *key, int from, int to)
{
    return from == to
        || ExecuteSql(handle, SqlFormatArgs(u"UPDATE %s SET %s = ? WHERE %s = ?", table, key, key), {to, from});
}

} // namespace detail

// A folder (type zdb3::kFolderType) or question set (kEditorSectionType, kProgramSectionType)
// named name in folder fid, made as the editor and the study program make them, under the
// eid asked for (0: the one the program gives). Its eid, or -1.
inline int AddElement(const StatementPtr &handle, int eid, int type, const QString &name, int fid,
                      const ElementFields &fields = {})
{
    zdb3::Folder folder(handle, fid);
    int made = -1;
    switch (type) {
    case zdb3::kFolderType:
        made = folder.CreateFolder(name);
        break;
    case zdb3::kEditorSectionType:
        made = folder.AddSection(name);
        break;
    case zdb3::kProgramSectionType:
        try {
            made = folder.CreateSection(name).GetSid();
        } catch (const QString &) {
            made = -1;
        }
        break;
    default:
        return -1;
    }
    if (made < 0)
        return -1;
    if (eid > 0) {
        if (!detail::MoveKey(handle, "element_info", "eid", made, eid) || !detail::MoveKey(handle, "folder", "eid", made, eid))
            return -1;
        made = eid;
    }
    zdb3::ElementInfo info(handle, made);
    info.SetAuthor(fields.author);
    info.SetWriter(fields.writer);
    info.SetDescription(fields.description);
    info.SetCtime(fields.ctime);
    info.SetUtime(fields.utime);
    return info.Save() ? made : -1;
}

inline int AddFolder(const StatementPtr &handle, int eid, const QString &name, int fid = zdb3::kRootFolderId)
{
    return AddElement(handle, eid, zdb3::kFolderType, name, fid);
}

// A question set of the editor's kind unless type says otherwise.
inline int AddSet(const StatementPtr &handle, int sid, const QString &name, int fid = zdb3::kRootFolderId,
                  int type = zdb3::kEditorSectionType)
{
    return AddElement(handle, sid, type, name, fid);
}

// A learner as the learner manager adds one, under the uid asked for (0: the next). Its uid,
// or -1.
inline int AddLearner(const StatementPtr &handle, const QString &name, int uid = 0)
{
    const int made = zdb3::AddUser(handle, name);
    if (made < 0)
        return -1;
    if (uid > 0 && !detail::MoveKey(handle, "user_info", "uid", made, uid))
        return -1;
    return uid > 0 ? uid : made;
}

// A point of a question's forgetting curve: run did of log lid (the log's row made, for
// learner uid's study of set sid in mode 0, when it has none) ended at endTime and left the
// question at level and rate, as the run writer stores them.
inline bool AddLevelRecord(const StatementPtr &handle, int did, int lid, int uid, int sid, int qid, qint64 endTime,
                           int level, int rate)
{
    if (!zdb3::HasLogId(handle, lid) && !zdb3::InsertLogId(handle, lid, uid, sid, 0))
        return false;
    zdb3::DailyLog run(handle, did, lid);
    run.StartTime = endTime - 60;
    run.EndTime = endTime;
    zdb3::DailyQuestionLog &question = run.questions[qid];
    question.nc1 = 1;
    question.ext1 = level;
    question.ext2 = rate;
    return run.Save();
}

} // namespace modelrows
