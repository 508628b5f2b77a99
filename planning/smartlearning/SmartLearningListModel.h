#pragma once

#include <QAbstractTableModel>
#include <functional>

class ListCellReads;
class SmartLearningPageList;

// The smart-learning list as a virtual list: rows are asked for one at a time, so only the
// rows on screen are read. Each row carries whether it is checked for the next run; an
// empty question shows neither text nor check. While another program holds the database
// the rows show what they showed last and are read again once it frees (ListCellReads).
class SmartLearningListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    // The list must outlive the model. clock gives the now the texts refer to.
    SmartLearningListModel(SmartLearningPageList &list, Clock clock, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // After the list's ids changed (reload, sort, removal).
    void ListChanged();
    // After what the rows show changed but not which rows there are (a choice, an edit, a
    // level change).
    void RowsChanged();

private:
    QVariant ReadCell(const QModelIndex &index, int role) const;

    SmartLearningPageList &list_;
    Clock clock_;
    ListCellReads *cells_;
};
