#pragma once

#include "editor/document/CZelEditorDoc.h"

#include <QAbstractTableModel>
#include <unordered_map>

class ListCellReads;

// The document's rows as nine text columns. The model keeps only the row count: each
// shown row's question is read when it is first painted and kept in a small cache of
// about a screen, so opening a set of any size reads only its row list. While another
// program holds the database a cell shows what it showed last and the rows are painted
// again once it frees (ListCellReads), so that painting never waits for the lock.
class QuestionGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QuestionGridModel(CZelEditorDoc &doc, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // After the row list changed: the rows are counted again and the cache dropped.
    void ResetRows();
    void RowChanged(int row);
    // Around a row put into the document's list at row.
    void BeginInsertRow(int row) { beginInsertRows({}, row, row); }
    void EndInsertRow() { endInsertRows(); }
    // Whether the last paint met another program holding the database.
    bool WaitsForDatabase() const;

private:
    QuestionHandle CachedQuestion(int id) const;

    void RepaintRows();

    CZelEditorDoc &doc_;
    ListCellReads *cells_;
    mutable std::unordered_map<int, QuestionHandle> cache_;
};
