#pragma once

#include "editor/document/CZelEditorDoc.h"

#include <QAbstractTableModel>
#include <unordered_map>

// The document's rows as nine text columns. The model keeps only the row count: each
// shown row's question is read when it is first painted and kept in a small cache of
// about a screen, so opening a set of any size reads only its row list.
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

private:
    QuestionHandle CachedQuestion(int id) const;

    CZelEditorDoc &doc_;
    mutable std::unordered_map<int, QuestionHandle> cache_;
};
