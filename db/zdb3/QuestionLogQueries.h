#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <functional>
#include <vector>

// The questions the program asks of the learners' question histories (table question_log),
// one row per question, learner and study mode. Functions that list qids append to out and
// give false when the query fails.
namespace zdb3 {

// How a question's correct ratio counts replies: the first replies alone, or first and
// second replies together. Either way the learner's own corrections (the *pm counts) are added.
enum class RatioReplies { First, FirstAndSecond };

// The ratio mode of the options: 0 counts the first replies alone, any other value both.
RatioReplies RatioRepliesOf(int correctRateMode);

// The set's questions the learner has answered in the mode after since (LastStudyTime),
// answered wrongly at the first reply after since, and not answered after since; in the
// database's order.
bool GetQuestionIdsStudiedSince(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                int mid, qint64 since);
bool GetQuestionIdsMistakenSince(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                 int mid, qint64 since);
bool GetQuestionIdsNotStudiedSince(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                   int mid, qint64 since);

// The set's questions whose correct ratio is at most fraction (0..1), lowest first. A
// question without replies has no ratio and is never chosen.
bool GetQuestionIdsAtMostRatio(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                               int mid, RatioReplies replies, double fraction);

// The limit questions of the set with the lowest correct ratio, lowest first; questions
// without replies are left out.
bool GetWeakestQuestionIds(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid, int mid,
                           RatioReplies replies, int limit);

// What the question history page sorts by.
enum class HistoryOrder { Correct, Wrong, Ratio, LastStudyTime };

// The set's questions the learner has a history of in the mode, sorted by order.
bool GetQuestionIdsInHistoryOrder(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                  int mid, HistoryOrder order, RatioReplies replies, bool descending);

// The learner's questions of the set in any mode by their latest answer, each once.
bool GetQuestionIdsByLatestStudy(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int uid, int sid,
                                 bool ascending);

// The learner's latest answer to the question in any mode; 0 when none or the query fails.
qint64 GetLatestStudyTime(const sqliteplus::StatementPtr &handle, int qid, int uid);

// Calls found(qid, time) with the learner's latest answer to each question of the set that
// has one, by qid. Throws the database's exception when the query fails.
void ReadLatestStudyTimes(const sqliteplus::StatementPtr &handle, int uid, int sid,
                          const std::function<void(int qid, qint64 time)> &found);

// First replies right (with corrections) and wrong over the set's questions for the learner
// in the mode; false, both unchanged, when the query fails.
bool ReadSetReplyTotals(const sqliteplus::StatementPtr &handle, int sid, int uid, int mid, int &correct, int &wrong);

// The first-reply right (SumLogCorrects) and wrong (SumLogIncorrects) answers the
// log's learner has given in the log's mode to the questions of the log's set, over all
// runs. 0 when the log does not exist or its learner has answered none of them.
int SumLogCorrects(const sqliteplus::StatementPtr &handle, int lid);
int SumLogIncorrects(const sqliteplus::StatementPtr &handle, int lid);

// Deletes the learner's history of the question in the mode. The caller holds the transaction.
bool DeleteQuestionLog(const sqliteplus::StatementPtr &handle, int qid, int uid, int mid);

} // namespace zdb3
