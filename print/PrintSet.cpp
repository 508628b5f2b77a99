/*
 * Reads a set's name and its questions into memory, so that layout can later look questions up by
 * qid without the database. ReadSet finds the name and the qids that have an answer, then hands
 * both to ReadQuestions. ReadQuestions fills the print order and the lookup table together.
 */
#include "print/PrintSet.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionQueries.h"

#include <optional>

bool PrintSet::ReadSet(const sqliteplus::StatementPtr &handle, int sid)
{
    QString name;
    std::vector<int> qids;
    // The && chain stops at the first failed step, so a failed name query reads no questions at
    // all.
    return GetSqlStringOf(handle, name, QStringLiteral("SELECT name FROM element_info WHERE eid = ?"), {sid})
           && zdb3::GetQuestionIdsWithAnswer(handle, qids, sid) && ReadQuestions(handle, qids, name);
}

bool PrintSet::ReadQuestions(const sqliteplus::StatementPtr &handle, const std::vector<int> &qids, QString name)
{
    name_ = std::move(name);
    // The lists are cleared first so that a second call does not append; a read that fails partway
    // keeps the questions read before it.
    qids_.clear();
    questions_.clear();
    for (int qid : qids) {
        const std::optional<zdb3::Question> question = zdb3::ReadWholeQuestion(handle, qid);
        if (!question)
            return false;
        // An empty question is skipped rather than treated as a failure, so Qids() can be shorter
        // than qids.
        if (question->IsEmpty())
            continue;
        qids_.push_back(qid);
        questions_.insert(qid, PrintQuestion::From(*question));
    }
    return true;
}

const PrintQuestion &PrintSet::Question(int qid)
{
    // An unknown qid gets one shared empty question instead of a dangling reference, and it prints
    // as empty texts.
    static const PrintQuestion kNone;
    const auto found = questions_.constFind(qid);
    return found == questions_.constEnd() ? kNone : *found;
}
