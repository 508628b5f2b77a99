#pragma once

#include "db/sqliteplus/Statement.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

// The questions the sets hold: the rows of section, alone or with the questions they name.
// Functions that list ids append to out (never cleared) and are false when the query fails.
namespace zdb3 {

using sqliteplus::StatementPtr;

class Question;

// How many times the set holds the question. Throws the QString "Exception caught" when it
// cannot be read, as getSqlInt does.
int CountQuestionInSection(const StatementPtr &handle, int sid, int qid);

// How many questions the set holds; -1 when it cannot be read.
int CountSectionQuestions(const StatementPtr &handle, int sid);

// The sets that hold the question, in the table's order.
bool SectionIdsOfQuestion(const StatementPtr &handle, int qid, std::vector<int> &out);

// The first set that holds the question, or -1 (in none, or unreadable).
int FirstSectionOfQuestion(const StatementPtr &handle, int qid);

// The first set of each question of qids that is in a set, by qid, read in one pass over
// the set rows: what FirstSectionOfQuestion gives for each. Replaces out; false (traced)
// when the query fails.
bool FirstSectionsOfQuestions(const StatementPtr &handle, const std::vector<int> &qids, QHash<int, int> &out);

// The columns the editor's grid sorts a set by.
enum class QuestionSortKey { Qid, Answer, Question, Hint, Pronounce, Description, WavFileName, Ctime, Utime };

// The set's questions sorted by key, then by qid; a question without any text comes after
// every other, whatever its key holds.
bool SectionQuestionIdsSortedBy(const StatementPtr &handle, int sid, QuestionSortKey key, std::vector<int> &out);

// The questions of set sourceSid whose answer some question of set referenceSid has too
// (sameAnswer), or that no question of it has (!sameAnswer).
bool QuestionIdsByAnswersOfSection(const StatementPtr &handle, int sourceSid, int referenceSid, bool sameAnswer,
                                   std::vector<int> &out);

// Each question of the set in the set's order, read in one query: its qid, and the whole
// question (loaded) or nullptr when the set names a question that is gone. Stops when each
// returns false; false then, or (traced) when a read or each throws.
bool ForEachSectionQuestion(const StatementPtr &handle, int sid,
                            const std::function<bool(int qid, const Question *question)> &each);

// Choice candidates of the study run, learners' smart-learning lists and the list
// smartLearningSid left out:
// the questions with an answer, other than qid, of the sets that hold qid;
bool AnsweredQuestionsOfSetsHolding(const StatementPtr &handle, int qid, int smartLearningSid, std::vector<int> &out);
// the sets holding a question answered answer;
bool SectionsHoldingAnswer(const StatementPtr &handle, const QString &answer, int smartLearningSid,
                           std::vector<int> &out);
// the questions of set sid with a text and an answer other than answer.
bool QuestionsOfSectionNotAnswering(const StatementPtr &handle, int sid, const QString &answer, std::vector<int> &out);

} // namespace zdb3
