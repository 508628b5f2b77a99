#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// A new question set made of the questions of a source set whose answers also occur in a
// reference set (match), or do not (difference). Answers are compared as whole stored
// texts. The new set refers to the source's question rows: nothing is copied.
class QuestionExtraction
{
public:
    enum class Mode { Match, Difference };

    // The qids of the source set that the mode selects, in the question table's order;
    // false when the query fails.
    static bool FindQuestionIds(const sqliteplus::StatementPtr &handle, int sourceSid, int referenceSid, Mode mode,
                                std::vector<int> &out);

    // "source ＆ reference", each name with its "/" made "_", at most 100 characters.
    static QString DefaultOutputName(const QString &sourceName, const QString &referenceName);

    // A set of the study program's kind named name (made free in the root folder) holding
    // qids, in one transaction; its id, or -1 with nothing written.
    static int CreateSet(const sqliteplus::StatementPtr &handle, const QString &name, const std::vector<int> &qids,
                         QString &createdName);
};
