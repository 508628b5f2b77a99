#pragma once

#include "tools/FolderTreeLoader.h"

#include <QIcon>
#include <QList>
#include <QTreeWidget>

// The question database's folders and question sets as a tree. Every item carries the
// element id of what it shows (0 for the root) and shows the image of its element type.
// Its one column is as wide as its rows need, so names deep in a long chain scroll
// sideways instead of running off the right edge.
class CFolderTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int kEidRole = Qt::UserRole;
    static constexpr int kTypeRole = Qt::UserRole + 1;

    explicit CFolderTreeCtrl(QWidget *parent = nullptr);

    // Empties the tree and shows the whole database below the root "ルートフォルダ",
    // which is expanded. A folder deeper than zdb3::kMaxFolderDepth levels is not shown:
    // the folder at that level holds a greyed line saying so instead of its content.
    void Fill(const sqliteplus::StatementPtr &handle);

    // Adds the content of folder fid below parent, folders with their own content, and
    // sorts parent's children by name. False on a database failure (traced).
    bool AddChildren(int fid, QTreeWidgetItem *parent, const sqliteplus::StatementPtr &handle);

    // The element id of the selected item, -1 without a selection.
    int GetSelectedData() const;

    // Searches start, its children depth first, then its following siblings and theirs. A
    // negative id finds nothing (not the greyed line of a cut chain).
    QTreeWidgetItem *FindItemByData(int eid, QTreeWidgetItem *start) const;
    // Finds the item, selects it and scrolls it into view; false (selection unchanged)
    // when there is none.
    bool SelectItemByData(int eid, QTreeWidgetItem *start);
    bool SelectByData(int eid);

    // The images of the element types, by type (0, 1, 2).
    void SetImageList(const QList<QIcon> &images);

    // Items whose label may be edited in place (what becomes of the edit is the
    // subclass's affair). Applies to items added afterwards.
    void SetLabelEditing(bool on) { labelEditing_ = on; }

    static int ItemData(const QTreeWidgetItem *item);

    // Brings the item into view; sideways the place stays while the item shows, else the
    // item comes in from its own indent.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // The same for an item; use it in place of scrollToItem.
    void BringIntoView(QTreeWidgetItem *item);

private:
    QTreeWidgetItem *NewItem(const QString &text, int eid, int type) const;
    void AddNodes(const std::vector<FolderTreeNode> &nodes, QTreeWidgetItem *parent) const;
    static QTreeWidgetItem *CutMarker();
    static void SortChildren(QTreeWidgetItem *parent);
    QTreeWidgetItem *NextSibling(QTreeWidgetItem *item) const;

    QList<QIcon> images_;
    bool labelEditing_ = false;
};
