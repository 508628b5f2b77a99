/*
 * Wraps a QuestionListing for a list view: each change runs between beginResetModel and
 * endResetModel, so attached views drop every row and ask again, and data makes a row's
 * DisplayRole text from the listing only when asked.
 */
#include "tools/QuestionListModel.h"

bool QuestionListModel::Load(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle)
{
    beginResetModel();
    const bool read = listing_.Load(qids, handle);
    endResetModel();
    return read;
}

void QuestionListModel::Layout(int width, bool blankLines)
{
    beginResetModel();
    listing_.Layout(width, blankLines);
    endResetModel();
}

void QuestionListModel::Renew(const zdb3::Question &stored)
{
    beginResetModel();
    listing_.Renew(stored);
    endResetModel();
}

int QuestionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : listing_.LineCount();
}

QVariant QuestionListModel::data(const QModelIndex &index, int role) const
{
    // A row past the lines, as after a Load with no Layout yet, gives an empty value.
    if (!index.isValid() || index.row() >= listing_.LineCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return listing_.Cell(index.row());
    if (role == Qt::UserRole)
        return listing_.LineQid(index.row());
    return QVariant();
}
