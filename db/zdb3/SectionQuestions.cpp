#include "db/zdb3/SectionQuestions.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

bool ForEachSectionQuestion(const StatementPtr &handle, int sid,
                            const std::function<bool(const Question &)> &visit)
{
    // The question's id comes from the set, so that a set row whose question is gone still
    // gives a question, empty as a lazy read of it would be.
    const QString query = SqlFormatArgs(u"SELECT s.qid, %s FROM section s LEFT JOIN question q "
                                        u"ON q.qid = s.qid WHERE s.sid = %d ORDER BY s.rowid",
                                        Question::RowColumns(QStringLiteral("q")), sid);
    try {
        sqliteplus::CursorPtr cursor = handle->Query(query);
        while (cursor->Next()) {
            Question question(handle, cursor->GetInt(0));
            question.AssignRow(*cursor, 1);
            if (!visit(question))
                break;
        }
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

bool LoadSectionQuestions(const StatementPtr &handle, std::vector<Question> &out, int sid)
{
    // Room for the whole set at once: a question is too large an object to move around
    // while the vector grows.
    const int count = GetSqlIntNoThrow(handle, u"SELECT count(*) FROM section WHERE sid = %d", sid);
    if (count > 0)
        out.reserve(out.size() + size_t(count));
    return ForEachSectionQuestion(handle, sid, [&out](const Question &question) {
        out.push_back(question);
        return true;
    });
}

} // namespace zdb3
