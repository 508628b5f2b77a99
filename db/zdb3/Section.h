#pragma once

#include "db/zdb3/ElementInfo.h"

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace zdb3 {

// What a stored row without a question reads as: no place of a set holds it.
inline constexpr int kNoQuestion = std::numeric_limits<int>::min();

// A set's rows as stored, in order: the rowid of each, which orders the set, and its
// question.
struct SectionRows
{
    std::vector<qint64> rowids;
    std::vector<int> qids;
};

// Reads them; false when the read failed.
bool ReadSectionRows(const StatementPtr &handle, int sid, SectionRows &rows);

// A question set: its questions in order in table section, its descriptive row in
// element_info under the same id.
class Section
{
public:
    Section(StatementPtr handle, int sid);

    int GetSid() const { return sid_; }
    const StatementPtr &GetHandle() const { return handle_; }
    ElementInfo &GetInfo() { return info_; }
    const ElementInfo &GetInfo() const { return info_; }

    // Appends the question at the end of the set.
    bool AddQuestion(int qid);
    // Told now and then how many of total places are done; false stops the work.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Makes the set's questions qids, in order, writing only where they differ from the
    // stored rows: a stored row whose place now holds another question is pointed at it,
    // places past the stored rows are appended, stored rows past the end of qids are
    // deleted. A set whose questions and order are unchanged is not written at all. False
    // at the first failure, or when progress stopped it, keeping what was done: callers
    // hold the transaction.
    bool SetQuestions(const std::vector<int> &qids, const Progress &progress = {});
    // The same, over the stored rows as read in the caller's transaction, for a caller that
    // has read them already.
    bool SetQuestions(const std::vector<int> &qids, const SectionRows &stored, const Progress &progress = {});
    // Questions of the set that have both a question text and an answer; 0 on failure.
    int GetUsableQuestionCount() const;
    // The same count, or nothing when it could not be read.
    std::optional<int> ReadUsableQuestionCount() const;
    // Whether the set has a usable question at all: stops at the first one it finds.
    bool HasUsableQuestion() const;

    bool AddToTrash(int qid, qint64 date);
    // Removes the question from the set into the trash box; a failed removal adds no
    // trash row.
    bool MoveQuestionToTrash(int qid, qint64 date);

private:
    StatementPtr handle_;
    int sid_;
    ElementInfo info_;
};

// Sets as the learners' records and smart-learning lists see them. Each function that lists
// ids appends to out and gives false when the query fails.

// The other sets that share a question with set sid, by sid, leaving out every learner's
// smart-learning list.
bool GetSetsSharingQuestionsWith(const StatementPtr &handle, std::vector<int> &out, int sid);

// The questions of set sid that stand in no other set, each once.
bool GetQuestionIdsOnlyIn(const StatementPtr &handle, std::vector<int> &out, int sid);

// The questions of set sid that stand in set otherSid too, each once.
bool GetQuestionIdsAlsoIn(const StatementPtr &handle, std::vector<int> &out, int sid, int otherSid);

} // namespace zdb3
