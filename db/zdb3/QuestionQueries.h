#pragma once

#include "db/zdb3/Question.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What the programs ask of the question table beyond one row's columns: free ids, answer
// searches, and whole rows of many questions in one query. Functions that list ids append
// to out (never cleared) and are false when the query fails.
namespace zdb3 {

// The qid the next new question gets: the larger of (largest qid + 1) and kFirstQuestionId.
qint64 NewQuestionId(const StatementPtr &handle);

// Whether no question has the qid; false too when it cannot be read.
bool QuestionIdIsFree(const StatementPtr &handle, int qid);

// The questions whose answer matches the GLOB pattern (wildcards as typed), shortest
// answer first, then by answer; at most limit.
bool QuestionIdsByAnswerPatternShortestFirst(const StatementPtr &handle, const QString &pattern, int limit,
                                             std::vector<int> &out);

// A question found by its answer, with its stored question and answer texts.
struct AnswerMatch
{
    int qid = 0;
    QString answerColumn;
    QString questionColumn;
};
// The questions whose answer matches the GLOB pattern, by answer; at most limit. Appends;
// false (traced) when the query fails, out then holding what came before the failure.
bool QuestionsByAnswerPattern(const StatementPtr &handle, const QString &pattern, int limit,
                              std::vector<AnswerMatch> &out);

// The questions whose whole answer is text, compared as LIKE compares (ASCII letters in
// either case); text's own "%" and "_" are plain characters. In the table's order. Empty
// (traced) when the query fails.
std::vector<int> QuestionIdsAnswered(const StatementPtr &handle, const QString &text);

// Reads the question texts through once, so that the file's pages are in the cache when a
// window first searches them; nothing is kept.
void WarmUpQuestionTexts(const StatementPtr &handle);

// The whole question read in one query, every column loaded; nothing when there is no such
// question or (traced) the read fails.
std::optional<Question> ReadWholeQuestion(const StatementPtr &handle, int qid);

// The question and answer columns of count questions from qids, in one query: each(index
// into qids, question, answer) for every index, a duplicate id included; an id whose
// question is gone gives empty texts. Any order. False (traced) when the read fails.
bool ReadQuestionsAndAnswers(const StatementPtr &handle, const int *qids, size_t count,
                             const std::function<void(size_t index, const QString &question, const QString &answer)> &each);

// The columns of a question's line in a question-set file.
struct QuestionFileTexts
{
    int qid = 0;
    QString answer;      // stored lists: items joined by "\r\n"
    QString question;
    QString hint;
    QString description;
    QString wavFileName;
    QString ext2;        // the file of the question's own voice
    QString ext1;        // the question's URL
};
// Those columns of count questions from qids, in one query, one call of each per question
// found, in any order. A full batch of the same count always has the same text, so the
// connection compiles it once. False (traced) when the read fails.
bool ReadQuestionFileTexts(const StatementPtr &handle, const int *qids, size_t count,
                           const std::function<void(const QuestionFileTexts &texts)> &each);

} // namespace zdb3
