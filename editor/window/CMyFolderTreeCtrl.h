#pragma once

#include "tools/CFolderTreeCtrl.h"

#include <QPersistentModelIndex>
#include <QPoint>

class FolderTreePort;
class QLabel;

// The editor's folder tree: opens a question set on a double click or Enter, and gives the
// element commands of its context menu (167), its keys (Delete, F2), label editing and
// moving by dragging an item onto a folder (or onto a set, meaning that set's folder).
class CMyFolderTreeCtrl : public CFolderTreeCtrl
{
    Q_OBJECT

public:
    // Ids of the context menu's entries.
    enum MenuId {
        kMenuNewFolder = 172,
        kMenuNewSection = 171,
        kMenuDelete = 32835,
        kMenuRename = 32838,
        kMenuProperties = 173,
        kMenuExtract = 32892,
        kMenuExport = 175,
        kMenuImport = 32831,
        kMenuElementPath = 170,
    };

    explicit CMyFolderTreeCtrl(QWidget *parent = nullptr);

    void SetPort(FolderTreePort *port) { port_ = port; }

    // The element last right-clicked, -1 before any; the context menu acts on it.
    int ContextId() const { return contextId_; }
    bool IsDragging() const { return dragging_; }
    bool IsLabelEditing() const { return labelEditing_; }

    // Opens the label of the item for typing; the root's label is no name and stays.
    bool EditLabel(QTreeWidgetItem *item);

signals:
    // A folder or the root is passed on too; the receiver decides.
    void OpenRequested(int eid);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void AboutToRefill() override;

private:
    void ShowContextMenu(QTreeWidgetItem *item, const QPoint &globalPos);
    void BeginDrag(QTreeWidgetItem *item);
    void EndDrag();
    void Drop(QTreeWidgetItem *dragged, QTreeWidgetItem *under);
    // The folder item a drop onto item goes into: the item when it shows a folder, else
    // the folder item holding it.
    static QTreeWidgetItem *DropFolderItem(QTreeWidgetItem *item);
    static bool IsSelfOrBelow(const QTreeWidgetItem *item, const QTreeWidgetItem *ancestor);
    void MoveItem(QTreeWidgetItem *item, QTreeWidgetItem *folder);
    void SetDropHighlight(QTreeWidgetItem *item);

    // While the tree waits for another program, the status line says so.
    void ShowDatabaseWait(bool waiting);

    FolderTreePort *port_ = nullptr;
    QString statusBeforeWait_;
    int contextId_ = -1;
    bool swallowContextMenu_ = false;
    bool labelEditing_ = false;
    QPersistentModelIndex editedIndex_;
    // Indexes, not items: a tree filled again leaves no dangling pointer behind.
    QPersistentModelIndex pressed_;
    QPoint pressPos_;
    bool dragging_ = false;
    QPersistentModelIndex dragged_;
    QLabel *dragImage_ = nullptr;
    QPersistentModelIndex dropHighlight_;
};
