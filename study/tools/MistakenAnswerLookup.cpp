#include "study/tools/MistakenAnswerLookup.h"

#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Question.h"

#include <algorithm>
#include <unordered_set>

QString MistakenAnswerLookup::Meaning(const QString &text, const std::vector<int> &runQids) const
{
    if (text.isEmpty())
        return QString();
    const std::vector<int> found = QuestionsAnswering(text);
    if (found.empty())
        return text;
    const QString ellipsis = QStringLiteral(" … ");
    // The whole run is looked at, however long: a question of the run explains the
    // mistake best, as the learner has just met it.
    const std::unordered_set<int> run(runQids.begin(), runQids.end());
    const auto inRun = std::find_if(found.begin(), found.end(), [&run](int qid) { return run.count(qid) > 0; });
    if (inRun != found.end())
        return text + ellipsis + FirstQuestionItem(*inRun);

    const int qid = found.front();
    const QString meaning = text + ellipsis + FirstQuestionItem(qid);
    const QString path = FirstSetPath(qid);
    return path.isEmpty() ? meaning : meaning + QStringLiteral(" (") + path + QLatin1Char(')');
}

std::vector<int> MistakenAnswerLookup::QuestionsAnswering(const QString &text) const
{
    std::vector<int> qids;
    try {
        sqliteplus::CursorPtr cursor =
            handle_->Query(QStringLiteral("SELECT qid FROM question WHERE answer LIKE ? ESCAPE '\\' ORDER BY rowid"),
                           {EscapeLikeWildcards(text)});
        while (cursor->Next())
            qids.push_back(cursor->GetInt(0));
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        qids.clear();
    }
    return qids;
}

QString MistakenAnswerLookup::FirstQuestionItem(int qid) const
{
    return ExpandPartOfSpeechTags(zdb3::Question(handle_, qid).GetQuestion(0));
}

QString MistakenAnswerLookup::FirstSetPath(int qid) const
{
    const int sid = GetSqlIntNoThrow(handle_, u"SELECT sid FROM section WHERE qid=%d", qid);
    QString path;
    if (sid < 0 || !zdb3::GetElementPath(handle_, path, sid))
        return QString();
    return path;
}
