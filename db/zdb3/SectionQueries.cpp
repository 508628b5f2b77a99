/*
 * Read-only queries over table section, alone or joined with question: counts, the sets a question
 * stands in, a set's questions sorted or filtered, and choice candidates. Most pass their SQL to
 * GetSqlIntList or QueryIntColumn, which append to out. FirstSectionsOfQuestions and
 * ForEachSectionQuestion walk their own cursor and trace a failure.
 */
#include "db/zdb3/SectionQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/Question.h"

namespace zdb3 {

namespace {

// Maps a sort key to a fixed column name for the ORDER BY text; a column name cannot be a bound
// parameter, so only these names reach the SQL.
QString SortColumn(QuestionSortKey key)
{
    switch (key) {
    case QuestionSortKey::Qid:
        return QStringLiteral("qid");
    case QuestionSortKey::Answer:
        return QStringLiteral("answer");
    case QuestionSortKey::Question:
        return QStringLiteral("question");
    case QuestionSortKey::Hint:
        return QStringLiteral("hint");
    case QuestionSortKey::Pronounce:
        return QStringLiteral("pronounce");
    case QuestionSortKey::Description:
        return QStringLiteral("description");
    case QuestionSortKey::WavFileName:
        return QStringLiteral("wavfilename");
    case QuestionSortKey::Ctime:
        return QStringLiteral("ctime");
    case QuestionSortKey::Utime:
        return QStringLiteral("utime");
    }
    // A value outside the enumerators sorts by qid.
    return QStringLiteral("qid");
}

} // namespace

int CountQuestionInSection(const StatementPtr &handle, int sid, int qid)
{
    return getSqlInt(handle, u"SELECT count(*) FROM section WHERE sid=%d AND qid=%d", sid, qid);
}

int CountSectionQuestions(const StatementPtr &handle, int sid)
{
    return GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM section WHERE sid=?"), {sid});
}

bool SectionIdsOfQuestion(const StatementPtr &handle, int qid, std::vector<int> &out)
{
    return QueryIntColumn(handle, out, QStringLiteral("SELECT sid FROM section WHERE qid=?"), {qid});
}

int FirstSectionOfQuestion(const StatementPtr &handle, int qid)
{
    // With no ORDER BY, which set comes first is up to SQLite.
    return GetSqlIntNoThrow(handle, u"SELECT sid FROM section WHERE qid=%d", qid);
}

bool FirstSectionsOfQuestions(const StatementPtr &handle, const std::vector<int> &qids, QHash<int, int> &out)
{
    out.clear();
    try {
        // The qids go in as one JSON array parameter unpacked by json_each, so one statement
        // serves a list of any length.
        sqliteplus::CursorPtr cursor = handle->Query(
            QStringLiteral("SELECT qid, sid FROM section WHERE qid IN (SELECT value FROM json_each(?)) ORDER BY rowid"),
            {JsonArray(qids)});
        // Rows come in rowid order and the first per qid wins: qid 7 at rowid 4 in set 2 and at
        // rowid 9 in set 5 gives out[7] = 2.
        while (cursor->Next())
            if (const int qid = cursor->GetInt(0); !out.contains(qid))
                out.insert(qid, cursor->GetInt(1));
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        // Cleared again so that a failure leaves no partial map.
        out.clear();
        return false;
    }
    return true;
}

bool SectionQuestionIdsSortedBy(const StatementPtr &handle, int sid, QuestionSortKey key, std::vector<int> &out)
{
    // The first ORDER BY term is 0 for a question with any text and 1 for one whose five texts are
    // all NULL or empty, so empty questions come last; coalesce makes NULL count as empty.
    return GetSqlIntList(
        handle, out,
        u"SELECT qid FROM question WHERE qid IN (SELECT qid FROM section WHERE sid=%d) "
        u"ORDER BY (coalesce(question,'')='' AND coalesce(answer,'')='' AND coalesce(hint,'')='' AND "
        u"coalesce(description,'')='' AND coalesce(pronounce,'')=''), %s, qid",
        sid, SortColumn(key));
}

bool QuestionIdsByAnswersOfSection(const StatementPtr &handle, int sourceSid, int referenceSid, bool sameAnswer,
                                   std::vector<int> &out)
{
    // %1 becomes empty or NOT. The subquery drops NULL answers because NOT IN over a list holding
    // NULL matches no row; a source question with a NULL answer matches neither way.
    const QString sql =
        QStringLiteral("SELECT qid FROM question WHERE qid IN (SELECT qid FROM section WHERE sid=?) AND answer %1 IN"
                       " (SELECT answer FROM question WHERE qid IN (SELECT qid FROM section WHERE sid=?)"
                       " AND answer IS NOT NULL)")
            .arg(sameAnswer ? QString() : QStringLiteral("NOT"));
    return QueryIntColumn(handle, out, sql, {sourceSid, referenceSid});
}

bool ForEachSectionQuestion(const StatementPtr &handle, int sid,
                            const std::function<bool(int qid, const Question *question)> &each)
{
    try {
        // One query for the whole set, in the set's order; the left join keeps a qid whose
        // question row is gone.
        sqliteplus::CursorPtr rows = handle->Query(
            QStringLiteral("SELECT s.qid, q.qid, %1 FROM section s LEFT JOIN question q ON q.qid = s.qid"
                           " WHERE s.sid = ? ORDER BY s.rowid")
                .arg(Question::RowColumns(QStringLiteral("q"))),
            {sid});
        while (rows->Next()) {
            const int qid = rows->GetInt(0);
            bool goOn = true;
            // Column 1 is q.qid, which is NULL when the left join found no question row for the
            // set's qid.
            if (rows->IsNull(1)) {
                goOn = each(qid, nullptr);
            } else {
                Question question(handle, qid);
                // The question's columns start at cursor column 2, after the two qids.
                question.AssignRow(*rows, 2);
                goOn = each(qid, &question);
            }
            if (!goOn)
                return false;
        }
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return false;
    }
    return true;
}

bool AnsweredQuestionsOfSetsHolding(const StatementPtr &handle, int qid, int smartLearningSid, std::vector<int> &out)
{
    // answer != '' also drops NULL answers, since a comparison with NULL is never true.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question WHERE qid IN (SELECT distinct qid FROM section WHERE sid IN "
                         u" (SELECT sid FROM section   WHERE qid = %d   AND sid != %d   AND sid NOT IN "
                         u"(SELECT sl_section FROM user_property))  AND qid != %d) AND answer != ''",
                         qid, smartLearningSid, qid);
}

bool SectionsHoldingAnswer(const StatementPtr &handle, const QString &answer, int smartLearningSid,
                           std::vector<int> &out)
{
    // The answer is bound as a parameter, while the sid is formatted into the text.
    return QueryIntColumn(handle, out,
                          SqlFormatArgs(u"SELECT distinct sid FROM section WHERE sid != %d AND sid NOT IN (SELECT "
                                        u"sl_section FROM user_property) AND qid IN (SELECT qid FROM question WHERE "
                                        u"answer=?)",
                                        smartLearningSid),
                          {answer});
}

bool QuestionsOfSectionNotAnswering(const StatementPtr &handle, int sid, const QString &answer, std::vector<int> &out)
{
    return QueryIntColumn(handle, out,
                          SqlFormatArgs(u"SELECT qid FROM question WHERE answer!=? AND answer!='' AND question!='' AND "
                                        u"qid IN (SELECT distinct qid FROM section  WHERE sid =%d)",
                                        sid),
                          {answer});
}

} // namespace zdb3
