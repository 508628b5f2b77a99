/*
 * Row commands of the grid that work straight on a document's qid_table and ChangedQuestions.
 * Insert and delete change only memory and leave the modified flag and the views to the caller.
 * The sort is the one command that reaches the database: it saves the edits, reads the set's
 * stored rows in the new order on a worker connection through PatientWork, puts that order into
 * qid_table and saves again, so both saves and the read share the document's patience and its
 * port.
 */
#include "editor/document/GridRows.h"

#include "db/zdb3/SectionQueries.h"
#include "db/sqliteplus/Connection.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/EditorDocPort.h"
#include "db/PatientWork.h"
#include "editor/document/QuestionRegions.h"
#include "platform/Trace.h"

#include <algorithm>

namespace GridRows {

int InsertQuestion(CZelEditorDoc &doc, int position)
{
    // NextNewId counts down from the document's counter, so a fresh document's new rows get -1, -2
    // and so on; the save gives a question to every negative id.
    const int id = doc.NextNewId();
    // With 5 rows, position 7 becomes 5 (the row is appended) and -3 becomes 0.
    position = std::clamp(position, 0, int(doc.qid_table.size()));
    doc.qid_table.insert(doc.qid_table.begin() + position, id);
    // The row is entered as edited, so QuestionOf hands back this object and the save writes it
    // under the qid its row receives.
    doc.ChangedQuestions[id] = std::make_shared<zdb3::Question>(doc.Handle(), id);
    TracePrintf("inserted new question %d at index %d\n", id, position);
    return id;
}

int DeleteRows(CZelEditorDoc &doc, const std::vector<int> &rows)
{
    // With fewer than two rows there is at most the empty last row, which is never removed.
    if (doc.qid_table.size() < 2)
        return 0;
    int removed = 0;
    for (int row : rows) {
        // Every earlier removal shifts the later rows down by one: for rows {2, 5}, index 2 goes
        // first, then index 4, the row that was at 5.
        const int p = row - removed;
        // Indexes past the end are skipped as well and are not counted in the result.
        if (p < 0 || p >= int(doc.qid_table.size()) - 1)
            continue; // the empty last row stays
        const int id = doc.qid_table[size_t(p)];
        TracePrintf("idx : %d\n", p);
        // The row's edits go with it, so the save writes no question for it.
        if (doc.ChangedQuestions.erase(id))
            TracePrintf("deleted %d from ChangedQuestions\n", id);
        doc.qid_table.erase(doc.qid_table.begin() + p);
        TracePrintf("deleted %d from qid_table\n", id);
        ++removed;
    }
    return removed;
}

namespace {

// Off the UI thread, so that the window keeps answering while another program holds the
// database; with the save's progress window and its cancel.
SortResult ReadSortedRows(CZelEditorDoc &doc, zdb3::QuestionSortKey key, std::vector<int> &rows)
{
    // The worker opens its own connection to the file of the document's connection.
    PatientWork work(doc.Handle()->GetConnection()->FilePath(), doc.SavePatience());
    const int sid = doc.sid;
    bool read = false;
    work.Run(
        [&] {
            sqliteplus::Connection connection;
            read = work.Open(connection) && work.RunRead(connection, [&] {
                // The rows are emptied inside the read, so they hold only this query's result.
                rows.clear();
                return zdb3::SectionQuestionIdsSortedBy(sqliteplus::NewStatement(connection), sid, key, rows);
            });
        },
        [&](const PatientWork::Progress &progress) {
            const QString text = progress.waiting ? doc.WaitingText(progress.waitedMsec)
                                                  : QStringLiteral("並べ替えています．しばらくお待ちください...");
            // The sort reuses the save's progress window: false from KeepSaving cancels the read.
            return doc.Port().KeepSaving(text, 0, 0);
        });
    // The port hears SaveEnded however the read came out.
    doc.Port().SaveEnded();
    switch (work.OutcomeOf(read)) {
    case PatientWork::Outcome::Done: return SortResult::Sorted;
    case PatientWork::Outcome::Failed: break;
    case PatientWork::Outcome::GivenUp: return SortResult::GivenUp;
    case PatientWork::Outcome::Cancelled: return SortResult::Cancelled;
    }
    return SortResult::QueryFailed;
}

} // namespace

SortResult SortByColumn(CZelEditorDoc &doc, int column)
{
    const std::optional<zdb3::QuestionSortKey> key = QuestionRegions::ColumnSortKey(column);
    if (!key)
        return SortResult::QueryFailed;
    // The query orders stored rows, so unsaved edits and new rows have to be written first.
    if (doc.IsModified()) {
        if (!doc.DoFileSave())
            return SortResult::SaveFailed;
        // DoFileSave leaves the modified flag to its caller.
        doc.SetModifiedFlag(false);
    }
    std::vector<int> rows;
    if (const SortResult read = ReadSortedRows(doc, *key, rows); read != SortResult::Sorted)
        return read;
    const std::vector<int> before = doc.qid_table;
    doc.qid_table = rows;
    // Marked modified so that the save that follows writes the new order.
    doc.SetModifiedFlag(true);
    if (!doc.DoFileSave()) {
        // The order the first save stored is put back, so the document matches the database again.
        doc.qid_table = before;
        doc.SetModifiedFlag(false);
        return SortResult::SaveFailed;
    }
    doc.SetModifiedFlag(false);
    // The sort's order came from stored rows only; the row for typing is added back if it is
    // missing.
    doc.EnsureEmptyLastLine();
    return SortResult::Sorted;
}

} // namespace GridRows
