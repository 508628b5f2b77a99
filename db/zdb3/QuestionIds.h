#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QStringView>
#include <limits>
#include <vector>

// Making questions and listing the question ids of a set.
namespace zdb3 {

using sqliteplus::StatementPtr;
struct QuestionRow;

// The smallest qid the system gives a new question.
inline constexpr int kFirstQuestionId = 1000000;
// The largest: a qid is an int in every program and file.
inline constexpr int kLastQuestionId = std::numeric_limits<int>::max();

// How many new questions still get a qid when the next one would be nextQid (64 bits: after
// a question with the last qid the next lies past the range of int); 0 when none does.
qint64 FreeQuestionIds(qint64 nextQid);
// What a maker is told when the new questions would pass the last qid; each caller adds
// where, in its own way.
QString QuestionIdLimitText();

// The longest single value a question or an element may hold (a question's texts, an
// element's description), the limit itself included. It is counted in bytes of UTF-8, as
// the exchange file holds the value and the database stores it, a list's items joined by
// CR LF: so whatever the editor, the imports and the wizard keep within it is exported and
// imported again. Longer is surely no question, and refusing it early keeps an import's
// memory small.
inline constexpr qint64 kMaxValueBytes = 16 * 1024 * 1024;

// The longest answer the editing pane keeps in one answer item, in characters (UTF-16
// units): an edit that would leave it longer is refused where it is typed or pasted. An
// answer that came longer another way (an import) is kept as it came.
inline constexpr qsizetype kMaxAnswerChars = 1024;
// Whether the answer item may be kept.
bool AnswerFits(QStringView answer);
// What a maker is told of an answer past kMaxAnswerChars.
QString AnswerLengthLimitText();

// The bytes of UTF-8 the text takes (a lone surrogate as the replacement character).
qint64 ValueBytes(QStringView text);
// The same for a list stored as its items joined by CR LF.
qint64 ListValueBytes(const std::vector<QString> &items);
// Whether a value of that many bytes may be kept.
bool FitsValueSize(qint64 bytes);
// The same for a text, quickly when it is short.
bool ValueFits(QStringView text);
// The same for a list stored as its items joined by CR LF.
bool ListValueFits(const std::vector<QString> &items);
// Whether every text of the row fits.
bool QuestionValuesFit(const QuestionRow &row);
// The column of the row's first text that does not fit, or the empty text when all fit.
QString OversizeColumn(const QuestionRow &row);
// What a maker is told of a value past the limit; each caller adds where, in its own way.
QString ValueSizeLimitText();
// The trace of a question's value that a write refused for its size.
void TraceValuePastLimit(int qid, const QString &column);

// A new empty question in no set: the larger of (largest qid + 1) and 1000000. Its qid, or
// -1 when it cannot be written.
int CreateEmptyQuestion(const StatementPtr &handle);

// Erases the qids of empty questions, keeping the order of the rest.
void RemoveEmptyQuestions(const StatementPtr &handle, std::vector<int> &qids);

// Each appends to out; false when the query fails.
// The set's questions that hold any text, by qid, each once.
bool GetNonEmptyQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid);
// The set's questions that have an answer, by qid.
bool GetQuestionIdsWithAnswer(const StatementPtr &handle, std::vector<int> &out, int sid);
// The set's questions in the set's order.
bool GetSectionQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid);

// The set's questions as the study program's pages list and count them.

// The text column a set's questions are sorted by.
enum class QuestionTextColumn { Question, Answer };

// Appends the set's questions sorted by the text column; false when the query fails.
bool GetQuestionIdsByText(const StatementPtr &handle, std::vector<int> &out, int sid, QuestionTextColumn column,
                          bool ascending);

// The number of the set's questions that have an answer. Throws the QString "Exception
// caught" when the count cannot be read.
int CountQuestionsWithAnswer(const StatementPtr &handle, int sid);

} // namespace zdb3
