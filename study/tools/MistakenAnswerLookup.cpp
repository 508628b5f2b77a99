/*
 * Explains a learner's wrong text by finding a question whose answer it is. Meaning asks the
 * database for the ids of all matching questions and prefers one from the current run; otherwise
 * it takes the first match and adds that question's set path. Every helper queries through the one
 * statement handle given at construction.
 */
#include "study/tools/MistakenAnswerLookup.h"

#include "db/StringUtils.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/SectionQueries.h"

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
    // find_if keeps the database's order, so among several matching run questions the first one in
    // table order wins. The set makes each membership test a hash lookup.
    const auto inRun = std::find_if(found.begin(), found.end(), [&run](int qid) { return run.count(qid) > 0; });
    if (inRun != found.end())
        return text + ellipsis + FirstQuestionItem(*inRun);

    // No run question matches, so the first match in the whole database is used and its set is
    // named.
    const int qid = found.front();
    const QString meaning = text + ellipsis + FirstQuestionItem(qid);
    const QString path = FirstSetPath(qid);
    // For the text "run" with first item "走る" and set path P, the result is "run … 走る (P)", or
    // "run … 走る" when there is no path.
    return path.isEmpty() ? meaning : meaning + QStringLiteral(" (") + path + QLatin1Char(')');
}

std::vector<int> MistakenAnswerLookup::QuestionsAnswering(const QString &text) const
{
    return zdb3::QuestionIdsAnswered(handle_, text);
}

QString MistakenAnswerLookup::FirstQuestionItem(int qid) const
{
    // Only item 0 of the question is shown, with its part-of-speech codes written out.
    return ExpandPartOfSpeechTags(zdb3::Question(handle_, qid).GetQuestion(0));
}

QString MistakenAnswerLookup::FirstSetPath(int qid) const
{
    const int sid = zdb3::FirstSectionOfQuestion(handle_, qid);
    QString path;
    // A negative sid means the question is in no set. A path that cannot be read also gives an
    // empty string, so Meaning leaves off the brackets.
    if (sid < 0 || !zdb3::GetElementPath(handle_, path, sid))
        return QString();
    return path;
}
