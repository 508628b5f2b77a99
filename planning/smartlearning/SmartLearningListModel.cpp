/*
 * Serves the smart-learning list to a Qt view. Row and column counts come from
 * SmartLearningPageList, and each cell is read through ListCellReads under a key of question id,
 * column and role; ListCellReads calls ReadCell when it needs a fresh value. When ListCellReads
 * signals RetryDue, every cell is reported changed so the view asks again. ListChanged resets the
 * whole model, while RowsChanged only repaints the rows already there.
 */
#include "planning/smartlearning/SmartLearningListModel.h"

#include "db/ListCellReads.h"

#include "planning/smartlearning/SmartLearningPageList.h"
#include "planning/smartlearning/SmartLearningPageTexts.h"

SmartLearningListModel::SmartLearningListModel(SmartLearningPageList &list, Clock clock, QObject *parent)
    : QAbstractTableModel(parent), list_(list), clock_(std::move(clock)),
      cells_(new ListCellReads(list.Connection(), this))
{
    // A read held back is retried by repainting every row, not the one cell that waited.
    connect(cells_, &ListCellReads::RetryDue, this, &SmartLearningListModel::RowsChanged);
}

int SmartLearningListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : list_.Count();
}

int SmartLearningListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SmartLearningPageList::kColumnCount;
}

QVariant SmartLearningListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the list's current count are refused here, since QidAt would give -1 for them.
    if (!index.isValid() || index.row() >= list_.Count())
        return {};
    if (role != Qt::DisplayRole && role != Qt::CheckStateRole)
        return {};
    // The key holds the question id rather than the row, so a kept cell follows its question
    // through sorts and removals.
    return cells_->Read(ListCellReads::Key(list_.QidAt(index.row()), index.column(), role),
                        [this, &index, role] { return ReadCell(index, role); });
}

QVariant SmartLearningListModel::ReadCell(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return list_.Text(index.row(), index.column(), clock_());
    if (role == Qt::CheckStateRole && index.column() == SmartLearningPageList::kAnswerColumn) {
        // An invalid QVariant for the check role makes the view draw no box for an empty question.
        if (list_.QuestionAt(index.row()).IsEmpty())
            return {};
        return list_.IsChecked(list_.QidAt(index.row())) ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

QVariant SmartLearningListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList titles = SmartLearningPageTexts::ColumnTitles();
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}

// The checks follow the choice only: the learner steers them through the count and the
// priority, not row by row.
Qt::ItemFlags SmartLearningListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void SmartLearningListModel::ListChanged()
{
    // An empty begin/end pair is enough: nothing is copied into the model, and rows are read again
    // from the list when shown.
    beginResetModel();
    endResetModel();
}

void SmartLearningListModel::RowsChanged()
{
    // With no rows index(0, 0) would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
