#pragma once

#include "db/zdb3/Question.h"

#include <QString>
#include <optional>
#include <vector>

// The questions of a study run, read on the run's own database connection.
class StudyQuestionPort
{
public:
    virtual ~StudyQuestionPort() = default;
    // Holds the database for the reads of the next question and its choices, taken with a
    // short patience so that the window never waits long for another program; false while
    // another program holds it, and nothing is held then: the question waits and is tried
    // again. Each true is followed by ReleaseAfterQuestion.
    virtual bool HoldForQuestion() = 0;
    virtual void ReleaseAfterQuestion() = 0;
    // The question with every column read; nothing when it cannot be read (deleted, or the
    // database fails).
    virtual std::optional<zdb3::Question> Read(int qid) = 0;
    // Questions that may stand as wrong choices beside question qid (ChoiceCandidateQuery).
    virtual std::vector<int> ChoiceCandidates(int qid, const QString &firstAnswer) = 0;
    // What a mistaken text (trimmed by the caller) means: "text … question" when it is the answer of a question of
    // the run or else of any question ("text … question (set path)" then); the text alone
    // when no question has it, or while another program holds the database; empty for an
    // empty text.
    virtual QString MistakeMeaning(const QString &text, const std::vector<int> &runQids) = 0;
};
