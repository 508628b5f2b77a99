/*
 * A tree of folders and question sets. A click on a selected item may start a label edit, but the
 * typed text is thrown away. Items move only within this tree by drag, and Enter turns into a
 * ChooseRequested signal. While dragging, it marks the item under the cursor in the palette's
 * highlight colours. A drop is always ignored here and only clears that mark. The data of the item
 * under a right click is kept in rightClicked_.
 */
#include "app/choosers/CMyFolderTreeCtrl.h"

#include "app/AppResources.h"

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Label editing may start, but what was typed is not taken over.
class DiscardingLabelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Left empty, so a finished edit writes nothing to the model.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
};

} // namespace

CMyFolderTreeCtrl::CMyFolderTreeCtrl(QWidget *parent) : CFolderTreeCtrl(parent)
{
    EnsureAppResources();
    SetLabelEditing(true);
    setItemDelegate(new DiscardingLabelDelegate(this));
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setIconSize(QSize(16, 15));
    SetImageList({QIcon(QStringLiteral(":/app/tree-folder-285.png")), QIcon(QStringLiteral(":/app/tree-set-286.png")),
                  QIcon(QStringLiteral(":/app/tree-set-287.png"))});
    SetDragEnabled(true);
}

void CMyFolderTreeCtrl::SetDragEnabled(bool on)
{
    dragEnabled_ = on;
    setDragEnabled(on);
    setAcceptDrops(on);
    // Only internal moves are allowed. The drop indicator line is hidden because SetDropHighlight
    // marks the target instead.
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(false);
}

void CMyFolderTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Neither label editing nor the default button, which may not be OK, reacts to
        // them: the dialog decides what taking the selected item means.
        event->accept();
        emit ChooseRequested();
        return;
    case Qt::Key_F2:
        // Swallowed here, so that no label editing starts by key.
        event->accept();
        return;
    default:
        CFolderTreeCtrl::keyPressEvent(event);
    }
}

void CMyFolderTreeCtrl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        QTreeWidgetItem *item = itemAt(event->position().toPoint());
        // -1 when the right click hits empty space.
        rightClicked_ = item ? ItemData(item) : -1;
    }
    CFolderTreeCtrl::mousePressEvent(event);
}

void CMyFolderTreeCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags that come from other widgets are refused.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMyFolderTreeCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    // An item with a non-zero type role is replaced by its parent. A top-level item has no parent,
    // so the mark is cleared.
    if (item && item->data(0, kTypeRole).toInt() != 0)
        item = item->parent();
    SetDropHighlight(item);
    event->acceptProposedAction();
}

void CMyFolderTreeCtrl::dragLeaveEvent(QDragLeaveEvent *event)
{
    SetDropHighlight(nullptr);
    event->accept();
}

void CMyFolderTreeCtrl::dropEvent(QDropEvent *event)
{
    SetDropHighlight(nullptr);
    // Ignored, so the view itself carries out no move.
    event->ignore();
}

void CMyFolderTreeCtrl::AboutToRefill()
{
    // The highlighted item goes with the others.
    dropHighlight_ = nullptr;
}

void CMyFolderTreeCtrl::SetDropHighlight(QTreeWidgetItem *item)
{
    // The same item again: nothing needs repainting.
    if (item == dropHighlight_)
        return;
    if (dropHighlight_) {
        // Empty roles give the previous item back its default colours before the new one is
        // marked.
        dropHighlight_->setData(0, Qt::BackgroundRole, QVariant());
        dropHighlight_->setData(0, Qt::ForegroundRole, QVariant());
    }
    dropHighlight_ = item;
    if (item) {
        item->setBackground(0, palette().highlight());
        item->setForeground(0, palette().highlightedText());
    }
}
