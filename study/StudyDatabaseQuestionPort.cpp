#include "study/StudyDatabaseQuestionPort.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "study/ChoiceCandidateQuery.h"

#include <QStringList>

std::optional<zdb3::Question> StudyDatabaseQuestionPort::Read(int qid)
{
    try {
        sqliteplus::CursorPtr cursor = handle_->Query(SqlFormatArgs(
            u"SELECT %s FROM question q WHERE q.qid = %d", zdb3::Question::RowColumns(QStringLiteral("q")), qid));
        if (!cursor->Next())
            return std::nullopt;
        zdb3::Question question(handle_, qid);
        question.AssignRow(*cursor, 0);
        return question;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return std::nullopt;
    }
}

std::vector<int> StudyDatabaseQuestionPort::ChoiceCandidates(int qid, const QString &firstAnswer)
{
    return ChoiceCandidateQuery(handle_).Find(qid, firstAnswer);
}

QString StudyDatabaseQuestionPort::MistakeMeaning(const QString &text, const std::vector<int> &runQids)
{
    if (text.isEmpty())
        return QString();
    const QString ellipsis = QStringLiteral(" … ");
    if (const int qid = QuestionAnswering(text, &runQids); qid >= 0)
        return text + ellipsis + FirstQuestionItem(qid);

    const int qid = QuestionAnswering(text, nullptr);
    if (qid < 0)
        return text;
    const QString meaning = text + ellipsis + FirstQuestionItem(qid);
    const int sid = GetSqlIntNoThrow(handle_, u"SELECT sid FROM section WHERE qid=%d", qid);
    QString path;
    if (sid < 0 || !zdb3::GetElementPath(handle_, path, sid))
        return meaning;
    return meaning + QStringLiteral(" (") + path + QStringLiteral(")");
}

int StudyDatabaseQuestionPort::QuestionAnswering(const QString &text, const std::vector<int> *restrict) const
{
    // LIKE keeps the match blind to the case of ASCII letters; the learner's text is matched
    // literally, its wildcards escaped.
    QString sql = SqlFormatArgs(u"SELECT qid FROM question WHERE answer LIKE '%s' ESCAPE '\\'",
                                EscapeLikePattern(text));
    if (restrict) {
        if (restrict->empty())
            return -1;
        QStringList qids;
        for (int qid : *restrict)
            qids.append(QString::number(qid));
        sql += QStringLiteral(" AND qid IN (") + qids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return GetSqlIntNoThrowOf(handle_, sql);
}

QString StudyDatabaseQuestionPort::FirstQuestionItem(int qid) const
{
    return ExpandPartOfSpeechTags(zdb3::Question(handle_, qid).GetQuestion(0));
}
