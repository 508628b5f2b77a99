#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <functional>

class ListCellReads;
class QuestionlogList;

// The question history page's virtual list: the texts of the rows the view shows, asked
// of the list row by row, and the check icon of every question that holds text.
class QuestionlogListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    QuestionlogListModel(QuestionlogList &list, std::function<qint64()> clock, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list was reloaded or sorted.
    void ListChanged();
    // Texts or checks changed, rows stayed.
    void RowsChanged();

    static const QPixmap &CheckIcon(bool checked);

private:
    QVariant ReadCell(const QModelIndex &index, int role) const;

    QuestionlogList &list_;
    std::function<qint64()> clock_;
    // While another program holds the database the rows show what they showed last.
    ListCellReads *cells_;
};
