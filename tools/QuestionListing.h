#pragma once

#include "db/sqliteplus/Statement.h"

#include <QStringList>
#include <vector>

namespace zdb3 { class Question; }

// The two-column plain-text listing of questions: question texts on the left, answers
// on the right from a given column. The question list window shows it and the export
// writes it. Every line remembers the question it came from, so a window can tell which
// question a line stands for.
class QuestionListing
{
public:
    // Replaces the listing with the questions of qids, in order, answers from column
    // width; with blankLines, an empty line follows each question (it belongs to that
    // question). A question that cannot be read gives no lines.
    void Build(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle, int width, bool blankLines);

    // Appends the lines of one question. Question texts are shown with their
    // part-of-speech codes expanded, answers as stored; empty items are left out. When a
    // question text is too wide for the column (wider than width - 5) the question is
    // stacked: its texts each on a line, then each answer on a line of its own indented
    // by width spaces.
    void AddQuestion(const zdb3::Question &question, int width);

    const QStringList &Lines() const { return lines_; }
    // The qid of each line, in step with Lines().
    const std::vector<int> &LineQids() const { return lineQids_; }

private:
    void AppendLine(const QString &line, int qid);

    QStringList lines_;
    std::vector<int> lineQids_;
};

// The answer column that keeps every question side by side: the widest expanded question
// text of the questions, plus 5. A question that cannot be read counts as empty.
int ComputeFitWidth(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle);
