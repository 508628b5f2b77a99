/*
 * Serves grid cells from the document's row list. Column 0 is built from the row's id alone; every
 * other column goes through ListCellReads, which is handed a callback that fetches the question. A
 * question is taken from the document's changed map first, then from a bounded cache, then from
 * the document. A retry signal from the cell reads repaints every row, and ResetRows brackets a
 * change of the row list so the cache is dropped with it.
 */
#include "editor/document/QuestionGridModel.h"

#include "db/ListCellReads.h"
#include "editor/document/QuestionRegions.h"

namespace {

// About two screens of rows; past it the cache starts afresh.
constexpr size_t kCacheLimit = 200;

} // namespace

QuestionGridModel::QuestionGridModel(CZelEditorDoc &doc, QObject *parent)
    : QAbstractTableModel(parent), doc_(doc), cells_(new ListCellReads(*doc.Handle()->GetConnection(), this))
{
    connect(cells_, &ListCellReads::RetryDue, this, &QuestionGridModel::RepaintRows);
}

int QuestionGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(doc_.qid_table.size());
}

int QuestionGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : QuestionRegions::kColumnCount;
}

QuestionHandle QuestionGridModel::CachedQuestion(int id) const
{
    // Edited questions come from the changed map and are never cached, so an edit shows at once
    // and no older cached copy can hide it.
    auto changed = doc_.ChangedQuestions.find(id);
    if (changed != doc_.ChangedQuestions.end())
        return changed->second;
    auto it = cache_.find(id);
    if (it != cache_.end())
        return it->second;
    // The cache is emptied whole rather than trimmed, so it never holds more than 200 questions.
    if (cache_.size() >= kCacheLimit)
        cache_.clear();
    QuestionHandle question = doc_.QuestionOf(id);
    cache_[id] = question;
    return question;
}

QVariant QuestionGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(doc_.qid_table.size()))
        return {};
    const int id = doc_.qid_table[size_t(index.row())];
    const bool changed = doc_.ChangedQuestions.count(id) > 0;
    // The id reads nothing: every row shows it, also while another program holds the database.
    if (index.column() == 0)
        return QuestionRegions::CellText(zdb3::Question(), 0, id, changed);
    // The key names the cell by id, column and role; the lambda, which reads through the cache, is
    // the read ListCellReads is given for that cell.
    return cells_->Read(ListCellReads::Key(id, index.column(), role), [&]() -> QVariant {
        const QuestionHandle question = CachedQuestion(id);
        return QuestionRegions::CellText(*question, index.column(), id, changed);
    });
}

bool QuestionGridModel::WaitsForDatabase() const
{
    return cells_->DatabaseHeld();
}

void QuestionGridModel::RepaintRows()
{
    // With no rows index(0, 0) would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, QuestionRegions::kColumnCount - 1));
}

QVariant QuestionGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QuestionRegions::ColumnHeader(section);
}

void QuestionGridModel::ResetRows()
{
    // The cache is dropped inside the reset so that the recounted rows read their questions again.
    beginResetModel();
    cache_.clear();
    endResetModel();
}

void QuestionGridModel::RowChanged(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, QuestionRegions::kColumnCount - 1));
}
