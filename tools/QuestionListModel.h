#pragma once

#include "tools/QuestionListing.h"

#include <QAbstractListModel>

// The question list's lines for a list view: the view asks only for the lines it draws,
// and each is made from the listing then, as much of it as a cell holds. The qid of a line
// is its Qt::UserRole.
class QuestionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    const QuestionListing &Listing() const { return listing_; }

    // Each replaces every line at once. Load reads the questions and leaves no lines until
    // the next Layout; false when the read failed.
    bool Load(const std::vector<int> &qids, const sqliteplus::StatementPtr &handle);
    void Layout(int width, bool blankLines);
    void Renew(const zdb3::Question &stored);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QuestionListing listing_;
};
