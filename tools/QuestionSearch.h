#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/QuestionQueries.h"

#include <QHash>
#include <QString>
#include <vector>

namespace zdb3 { class Question; }

// One found question as the search shows it.
struct QuestionSearchRow
{
    int qid = -1;
    QString answers;   // the non-empty answers, joined with ", "
    QString questions; // the non-empty question texts, expanded, joined with ", "
    QString setPath;   // the path of the set holding it; empty when it is in none
};

// The search of the whole database for questions whose answers begin with a text. The
// learner's text is a GLOB pattern: its wildcards *, ? and [...] keep their meaning, and
// it reaches SQL only as a bound value. Results come five at a time, so a window can show
// the first ones at once and the rest a page per timer tick, and stop after about a
// hundred. The database is searched once, at the start, for every id a filling can reach,
// the texts of their rows and the paths of their sets, under one short read lock; the pages
// are taken from what that read, so a filling reads nothing.
class QuestionSearch
{
public:
    static constexpr int kPageSize = 5;
    static constexpr int kShownLimit = 100;

    // What a start came to. A search that did not read is never taken for one that found
    // nothing.
    enum class Outcome {
        Found,        // the filling begins at the first id
        NothingFound, // an empty text, or nothing matches
        DatabaseInUse, // another program kept readers out through the patience: search again later
        Failed,       // the query failed
    };

    explicit QuestionSearch(sqliteplus::StatementPtr handle);

    // Replaces the found ids with the first page for text, reading under a read lock waited
    // for no longer than patienceMsec. Any outcome but Found leaves nothing found.
    Outcome Start(const QString &text, int patienceMsec);

    bool IsFilling() const { return nextIndex_ >= 0; }

    // One step of the filling: the rows of the ids not shown yet, then the next page is
    // fetched and kept. The filling ends when that page is empty or more than
    // kShownLimit ids were known before it.
    std::vector<QuestionSearchRow> FillStep();

    // Ends a filling under way; false when none was.
    bool Stop();

    // True when the last filling ended by itself with more than kShownLimit ids found.
    bool EndedOverLimit() const { return endedOverLimit_; }

    const std::vector<int> &FoundIds() const { return foundIds_; }

    // The row of a question of the last search as it stands in memory (an edited one included).
    QuestionSearchRow RowOf(const zdb3::Question &question);

private:
    // False (traced) when the query or the sets cannot be read.
    bool ReadFound();
    bool ReadSets();
    void ReadSetPaths();
    std::vector<int> FetchPage(int offset) const;
    QuestionSearchRow RowOf(const zdb3::AnswerMatch &found);
    QString SetPath(int sid) const;

    sqliteplus::StatementPtr handle_;
    QString pattern_;
    std::vector<zdb3::AnswerMatch> found_; // every id a filling can reach, in result order
    QHash<int, int> firstSets_;            // the first set holding each found id; absent when in none
    QHash<int, QString> setPaths_;
    std::vector<int> foundIds_;
    int nextIndex_ = -1;
    bool endedOverLimit_ = false;
};
