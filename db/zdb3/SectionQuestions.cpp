#include "db/zdb3/SectionQuestions.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

namespace {

QString SectionQuestionsQuery(int sid)
{
    // A set row whose question is gone still gives a question, empty as a lazy read of it
    // would be; its qid comes from the set.
    return SqlFormatArgs(u"SELECT s.qid, %s FROM section s LEFT JOIN question q ON q.qid = s.qid "
                         u"WHERE s.sid = %d ORDER BY s.rowid",
                         Question::RowColumns(QStringLiteral("q")), sid);
}

} // namespace

bool LoadSectionQuestions(const StatementPtr &handle, std::vector<Question> &out, int sid)
{
    try {
        sqliteplus::CursorPtr cursor = handle->Query(SectionQuestionsQuery(sid));
        while (cursor->Next()) {
            Question question(handle, cursor->GetInt(0));
            question.AssignRow(*cursor, 1);
            out.push_back(std::move(question));
        }
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

} // namespace zdb3
