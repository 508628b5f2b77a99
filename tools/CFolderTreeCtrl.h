#pragma once

#include "tools/FolderTreeLoader.h"

#include <QIcon>
#include <QList>
#include <QTreeWidget>

class QTimer;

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

    // What a window beside the tree says while the tree waits for another program.
    static const QString kDatabaseWaitNote;

    explicit CFolderTreeCtrl(QWidget *parent = nullptr);

    // Empties the tree and shows the whole database below the root "ルートフォルダ",
    // which is expanded. A folder deeper than zdb3::kMaxFolderDepth levels is not shown:
    // the folder at that level holds a greyed line saying so instead of its content.
    void Fill(const sqliteplus::StatementPtr &handle);

    // Fills the tree again as Fill does, the whole of it read under one short read lock, so
    // that no read waits: the folders that were open stay open and the selected element
    // stays selected. While another program holds the database the tree keeps what it shows
    // (the root at least), says so (DatabaseWaitChanged) and fills itself once the lock
    // frees, trying again every kRetryIntervalMsec: false until then.
    bool Refill(const sqliteplus::StatementPtr &handle);
    bool WaitsForDatabase() const { return waitingHandle_ != nullptr; }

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

    // The item reached from the root by the "/"-separated names of path, compared exactly
    // (of two of one name in a folder, the one with the lower id), or none. Only what the
    // tree shows is searched: nothing is read.
    QTreeWidgetItem *FindItemByPath(const QString &path) const;

signals:
    // The tree began (true) or ended (false) waiting for another program to free the database.
    void DatabaseWaitChanged(bool waiting);
    // Refill filled the tree anew.
    void Refilled();

protected:
    // Refill is about to replace every item: a subclass lets go of the items it holds.
    virtual void AboutToRefill() {}

private:
    QTreeWidgetItem *NewItem(const QString &text, int eid, int type) const;
    void AddNodes(const std::vector<FolderTreeNode> &nodes, QTreeWidgetItem *parent) const;
    static QTreeWidgetItem *CutMarker();
    static void SortChildren(QTreeWidgetItem *parent);
    QTreeWidgetItem *NextSibling(QTreeWidgetItem *item) const;

    QTreeWidgetItem *AddRoot();
    void WaitForDatabase(const sqliteplus::StatementPtr &handle);
    void EndDatabaseWait();

    QList<QIcon> images_;
    bool labelEditing_ = false;
    // The refill to try again, while it waits for the database.
    sqliteplus::StatementPtr waitingHandle_;
    QTimer *databaseRetry_ = nullptr;
};
