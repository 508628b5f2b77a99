/*
 * Queries on the question table: choosing the next qid, searching answers by GLOB or LIKE, and
 * reading many questions in one statement. Id lists are read through QueryIntColumn or ForEachRow.
 * ReadWholeQuestion selects Question::RowColumns and hands the row to Question::AssignRow. The
 * batch readers pass their ids either as one JSON array unpacked by json_each or as one
 * placeholder per id.
 */
#include "db/zdb3/QuestionQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/QuestionIds.h"

namespace zdb3 {

qint64 NewQuestionId(const StatementPtr &handle)
{
    // On an empty table the inner maximum is NULL, the whole expression NULL, and the read
    // fails (-1): the first question then gets the first qid. Read in 64 bits: after a
    // question with the last qid the next one lies past the range of int.
    const qint64 largest = GetSqlInt64NoThrowOf(
        handle, QStringLiteral("SELECT max( (SELECT max(qid) FROM question)+1, ?)"), {kFirstQuestionId});
    // A failed read (-1) or a non-positive result falls back to kFirstQuestionId. Example: if the
    // largest qid is 500 and kFirstQuestionId is smaller, the next qid is 501.
    return largest > 0 ? largest : kFirstQuestionId;
}

bool QuestionIdIsFree(const StatementPtr &handle, int qid)
{
    // Only a count of exactly 0 gives true.
    return GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM question WHERE qid=?"), {qid}) == 0;
}

bool QuestionIdsByAnswerPatternShortestFirst(const StatementPtr &handle, const QString &pattern, int limit,
                                             std::vector<int> &out)
{
    // The answer itself breaks ties between equal lengths, so answers of the same length come in
    // text order.
    return QueryIntColumn(
        handle, out,
        QStringLiteral("SELECT qid FROM question WHERE answer GLOB ? ORDER BY LENGTH(answer), answer LIMIT ?"),
        {pattern, limit});
}

bool QuestionsByAnswerPattern(const StatementPtr &handle, const QString &pattern, int limit,
                              std::vector<AnswerMatch> &out)
{
    try {
        sqliteplus::CursorPtr cursor = handle->Query(
            QStringLiteral("SELECT qid, answer, question FROM question WHERE answer GLOB ? ORDER BY answer LIMIT ?"),
            {pattern, limit});
        while (cursor->Next())
            out.push_back(AnswerMatch{cursor->GetInt(0), cursor->GetString(1), cursor->GetString(2)});
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return false;
    }
    return true;
}

std::vector<int> QuestionIdsAnswered(const StatementPtr &handle, const QString &text)
{
    std::vector<int> qids;
    // The ESCAPE clause lets the backslashes that EscapeLikeWildcards adds make "%" and "_" match
    // themselves. With no wildcards left, LIKE compares the whole answer.
    const bool read = ForEachRow(
        handle, QStringLiteral("SELECT qid FROM question WHERE answer LIKE ? ESCAPE '\\' ORDER BY rowid"),
        {EscapeLikeWildcards(text)}, [&qids](const sqliteplus::SqliteCursor &row) {
            qids.push_back(row.GetInt(0));
            return true;
        });
    // Ids read before a failure are dropped, so the caller never sees a partial list.
    if (!read)
        qids.clear();
    return qids;
}

void WarmUpQuestionTexts(const StatementPtr &handle)
{
    // The scan's rows are thrown away; it is run only for the pages it reads.
    ExecuteSql(handle, QStringLiteral("SELECT * FROM question WHERE answer GLOB 'keen*'"));
}

std::optional<Question> ReadWholeQuestion(const StatementPtr &handle, int qid)
{
    try {
        sqliteplus::CursorPtr cursor = handle->Query(
            SqlFormatArgs(u"SELECT %s FROM question q WHERE q.qid = %d", Question::RowColumns(QStringLiteral("q")), qid));
        if (!cursor->Next())
            return std::nullopt;
        Question question(handle, qid);
        // The row holds only the question's columns, so they start at 0.
        question.AssignRow(*cursor, 0);
        return question;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return std::nullopt;
    }
}

bool ReadQuestionsAndAnswers(const StatementPtr &handle, const int *qids, size_t count,
                             const std::function<void(size_t index, const QString &question, const QString &answer)> &each)
{
    // A row comes back for each id (duplicates included) with its place in the array, and
    // NULL texts for a question that is gone.
    static const QString sql = QStringLiteral(
        "SELECT ids.key, q.question, q.answer FROM json_each(?) AS ids LEFT JOIN question q ON q.qid = ids.value");
    // json_each gives key as the array index and value as the id. The LEFT JOIN keeps ids that
    // have no question, with NULL texts. Example: qids {7, 7, 9} give keys 0, 1 and 2, with id 7
    // read twice.
    return ForEachRow(handle, sql, {JsonArray(std::span(qids, count))}, [&](const sqliteplus::SqliteCursor &row) {
        const size_t index = size_t(row.GetInt(0));
        // This check keeps each from ever receiving an index past the caller's array.
        if (index < count)
            each(index, row.GetString(1), row.GetString(2));
        return true;
    });
}

bool ReadQuestionFileTexts(const StatementPtr &handle, const int *qids, size_t count,
                           const std::function<void(const QuestionFileTexts &texts)> &each)
{
    // With no ids there is nothing to read, and the placeholder list below needs at least one
    // mark.
    if (count == 0)
        return true;
    QString marks = QStringLiteral("?");
    // Example: count 3 gives "?,?,?".
    marks += QStringLiteral(",?").repeated(qsizetype(count) - 1);
    QVariantList ids;
    ids.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        ids.append(qids[i]);
    // One struct is reused across rows. Every field is overwritten on each row, so nothing carries
    // over, and each sees it only for the length of its call.
    QuestionFileTexts texts;
    return ForEachRow(handle,
                      QStringLiteral("SELECT qid, answer, question, hint, description, wavfilename, ext2, ext1 "
                                     "FROM question WHERE qid IN (%1)")
                          .arg(marks),
                      ids, [&](const sqliteplus::SqliteCursor &row) {
                          texts.qid = row.GetInt(0);
                          texts.answer = row.GetString(1);
                          texts.question = row.GetString(2);
                          texts.hint = row.GetString(3);
                          texts.description = row.GetString(4);
                          texts.wavFileName = row.GetString(5);
                          texts.ext2 = row.GetString(6);
                          texts.ext1 = row.GetString(7);
                          each(texts);
                          return true;
                      });
}

} // namespace zdb3
