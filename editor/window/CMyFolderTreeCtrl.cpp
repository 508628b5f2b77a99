/*
 * Adds the editor's mouse, key and label handling to the base folder tree, and passes the element
 * commands of its menu and keys to a FolderTreePort set from outside; with no port set, those
 * commands do nothing. A label edit passes through edit, which marks it begun and remembers its
 * index, and then closeEditor, which reads the typed name and writes it into the item only after
 * the port accepts the rename. Dragging is done by hand. A left press remembers an index, and
 * moving past the start distance calls BeginDrag. Further moves drag a floating image and a
 * highlight, and the release hands the item to Drop, which asks the port before moving it. Right
 * clicks, Escape and AboutToRefill end a drag through EndDrag.
 */
#include "editor/window/CMyFolderTreeCtrl.h"

#include "editor/document/CZelEditorDoc.h"
#include "editor/window/FolderTreePort.h"
#include "platform/Trace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitEditorResources()
{
    Q_INIT_RESOURCE(editor);
}

namespace {

// The label editor never writes into the item: the finished edit is offered to the port,
// which may store the name in another form or refuse it.
class LabelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
};

// Offset of the floating drag image from the cursor, used when the drag begins and on every move
// after it.
constexpr QPoint kDragImageOffset(12, 8);

} // namespace

CMyFolderTreeCtrl::CMyFolderTreeCtrl(QWidget *parent) : CFolderTreeCtrl(parent)
{
    connect(this, &CFolderTreeCtrl::DatabaseWaitChanged, this, &CMyFolderTreeCtrl::ShowDatabaseWait);
    // A function-local static runs the registration once per process, at the first tree built,
    // however many trees are made.
    static const bool resources = (InitEditorResources(), true);
    Q_UNUSED(resources);
    setHeaderHidden(true);
    setIconSize(QSize(16, 15));
    SetImageList({QIcon(QStringLiteral(":/editor/tree-folder-158.png")), QIcon(QStringLiteral(":/editor/tree-set-159.png")),
                  QIcon(QStringLiteral(":/editor/tree-set-160.png"))});
    SetLabelEditing(true);
    setItemDelegate(new LabelDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers); // labels open by F2 and the rename commands only
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only items without children emit, so an empty folder emits too, not only a set.
        if (item && item->childCount() == 0)
            emit OpenRequested(ItemData(item));
    });
}

bool CMyFolderTreeCtrl::EditLabel(QTreeWidgetItem *item)
{
    // Refused for no item, for the root (id 0) or any id below 1, and while a label edit is
    // already open.
    if (!item || ItemData(item) <= 0 || labelEditing_)
        return false;
    setCurrentItem(item);
    BringIntoView(item);
    // AllEditTriggers overrides the NoEditTriggers set in the constructor, so this call opens the
    // editor where no click or key would.
    return edit(indexFromItem(item), AllEditTriggers, nullptr);
}

void CMyFolderTreeCtrl::AboutToRefill()
{
    // The drag image and highlight must go with the old items, and the press is forgotten so a
    // later move starts no drag on a row of the new tree.
    EndDrag();
    pressed_ = QPersistentModelIndex();
}

void CMyFolderTreeCtrl::ShowDatabaseWait(bool waiting)
{
    if (!port_)
        return;
    if (waiting) {
        // The text is saved before the note replaces it. At the end it is put back only if the
        // note still shows, so a text set during the wait is kept.
        statusBeforeWait_ = port_->StatusText();
        port_->SetStatusText(kDatabaseWaitNote);
    } else if (port_->StatusText() == kDatabaseWaitNote) {
        port_->SetStatusText(statusBeforeWait_);
    }
}

bool CMyFolderTreeCtrl::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opened = CFolderTreeCtrl::edit(index, trigger, event);
    // The flag is set only for the first editor that opens. It blocks a second EditLabel and the
    // Return key, and tells closeEditor that this editor ends a label edit.
    if (opened && state() == EditingState && !labelEditing_) {
        Trace("begin label edit\n");
        labelEditing_ = true;
        editedIndex_ = index;
    }
    return opened;
}

void CMyFolderTreeCtrl::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!labelEditing_) {
        CFolderTreeCtrl::closeEditor(editor, hint);
        return;
    }
    labelEditing_ = false;
    const auto *line = qobject_cast<QLineEdit *>(editor);
    // Name and index are read before the base call closes the editor.
    QString name = line ? line->text() : QString();
    const QPersistentModelIndex index = editedIndex_;
    CFolderTreeCtrl::closeEditor(editor, hint);
    setFocus();
    // Escape ends with RevertModelCache: the typed name is dropped and the port is not asked.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        Trace("Label edit canceled.\n");
        return;
    }
    Trace("Label edited\n");
    // The port may show a message: the editor is closed by now, so no focus change
    // finishes the same edit a second time.
    QTreeWidgetItem *item = itemFromIndex(index);
    // The item keeps its old text unless the port accepts the rename. When it does, the typed name
    // is shown as typed.
    if (item && port_ && port_->RenameElement(ItemData(item), name))
        item->setText(0, name);
}

void CMyFolderTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    QTreeWidgetItem *item = currentItem();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The label's editor passes on the Return that ends its edit: that Return only
        // stores the name, and the focus comes back to the tree.
        if (item && !labelEditing_ && state() != EditingState)
            emit OpenRequested(ItemData(item));
        return;
    case Qt::Key_Delete:
        // The root's id 0 is passed on too; the port decides.
        if (item && port_)
            port_->DeleteElement(ItemData(item));
        return;
    case Qt::Key_F2:
        EditLabel(item);
        return;
    case Qt::Key_Escape:
        // Escape ends a drag and goes no further; otherwise the base handles it.
        if (dragging_) {
            EndDrag();
            return;
        }
        break;
    default:
        break;
    }
    CFolderTreeCtrl::keyPressEvent(event);
}

void CMyFolderTreeCtrl::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The context menu event follows this press, so the flag makes contextMenuEvent drop it.
    if (event->button() == Qt::RightButton && dragging_) {
        // A right click while dragging gives the drag up, and opens no menu.
        EndDrag();
        swallowContextMenu_ = true;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // A press on empty space gives an invalid index, and no drag can start from it.
        pressed_ = QPersistentModelIndex(indexAt(pos));
        pressPos_ = pos;
    }
    CFolderTreeCtrl::mousePressEvent(event);
}

void CMyFolderTreeCtrl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Distance is the sum of x and y movement. A press at (10,10) and a move to (14,16) give
    // 4+6=10, which starts the drag when the start distance is 10 or less.
    if (!dragging_ && pressed_.isValid() && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
        BeginDrag(itemFromIndex(pressed_));
    if (!dragging_) {
        // While a drag runs the base never sees the moves, so the selection does not follow the
        // mouse.
        CFolderTreeCtrl::mouseMoveEvent(event);
        return;
    }
    if (dragImage_)
        dragImage_->move(viewport()->mapToGlobal(pos) + kDragImageOffset);
    // A set under the cursor highlights its folder, which is where the drop would go.
    SetDropHighlight(DropFolderItem(itemAt(pos)));
}

void CMyFolderTreeCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = QPersistentModelIndex();
        if (dragging_) {
            // The item is taken before EndDrag clears the index. It is null if a refill removed
            // the row.
            QTreeWidgetItem *dragged = itemFromIndex(dragged_);
            EndDrag();
            if (dragged)
                Drop(dragged, itemAt(event->position().toPoint()));
            return;
        }
    }
    CFolderTreeCtrl::mouseReleaseEvent(event);
}

void CMyFolderTreeCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    // The event is accepted in every branch, so no parent widget shows a menu of its own.
    event->accept();
    if (swallowContextMenu_) {
        swallowContextMenu_ = false;
        return;
    }
    if (dragging_) {
        EndDrag();
        return;
    }
    QTreeWidgetItem *item = nullptr;
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // From the keyboard, the menu opens at the centre of the current item.
        item = itemAt(event->pos()); // a mouse's menu event comes through the viewport
    } else if ((item = currentItem())) {
        global = viewport()->mapToGlobal(visualItemRect(item).center());
    }
    if (item)
        ShowContextMenu(item, global);
}

void CMyFolderTreeCtrl::ShowContextMenu(QTreeWidgetItem *item, const QPoint &globalPos)
{
    // The id is kept, so ContextId() still reports it after the menu.
    contextId_ = ItemData(item);
    const bool isRoot = contextId_ == 0;
    const bool isFolder = item->data(0, kTypeRole).toInt() == 0; // the root too

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FolderTreeRightClickPopupMenu"));
    auto add = [](QMenu *to, int id, const QString &text, bool enabled = true) {
        QAction *action = to->addAction(text);
        action->setData(id);
        action->setEnabled(enabled);
        return action;
    };
    QMenu *create = menu.addMenu(QStringLiteral("新規作成(&N)"));
    add(create, kMenuNewFolder, QStringLiteral("フォルダ(&F)"));
    add(create, kMenuNewSection, QStringLiteral("問題集(&S)"));
    menu.addSeparator();
    // The root is no element: it has no name, no properties, and is never deleted.
    add(&menu, kMenuDelete, QStringLiteral("削除(&D)..."), !isRoot);
    add(&menu, kMenuRename, QStringLiteral("名前の変更(&R)"), !isRoot);
    add(&menu, kMenuProperties, QStringLiteral("プロパティ(&P)..."), !isRoot);
    menu.addSeparator();
    add(&menu, kMenuExtract, QStringLiteral("問題の抽出(&E)..."), !isFolder);
    add(&menu, kMenuExport, QStringLiteral("エクスポート(&E)..."));
    add(&menu, kMenuImport, QStringLiteral("インポート(&I)..."));
    menu.addSeparator();
    // A disabled entry that only shows the name and id.
    add(&menu, kMenuElementPath, QStringLiteral("%1 (%2)").arg(item->text(0), QString::number(contextId_)), false);

    // The command runs once the menu has closed: it may fill the tree again.
    const QAction *chosen = menu.exec(globalPos);
    if (!chosen || !port_)
        return;
    // The id is copied before the port runs, because a command may fill the tree again.
    const int eid = contextId_;
    switch (chosen->data().toInt()) {
    case kMenuNewFolder:
        port_->NewFolder(eid);
        break;
    case kMenuNewSection:
        port_->NewSection(eid);
        break;
    case kMenuDelete:
        port_->DeleteElement(eid);
        break;
    case kMenuRename:
        // The item is looked up again by id from the top item, since the tree may have been filled
        // again while the menu was open.
        EditLabel(FindItemByData(eid, topLevelItem(0)));
        break;
    case kMenuProperties:
        port_->EditElementProperties(eid);
        break;
    case kMenuExtract:
        port_->ExtractQuestions(eid);
        break;
    case kMenuExport:
        port_->ExportElement(eid);
        break;
    case kMenuImport:
        port_->ImportInto(eid);
        break;
    default:
        break;
    }
}

void CMyFolderTreeCtrl::BeginDrag(QTreeWidgetItem *item)
{
    // The press is cleared first, so a refused drag (the root) is not tried again on every move.
    pressed_ = QPersistentModelIndex();
    if (!item || ItemData(item) <= 0)
        return; // the root stays where it is
    dragging_ = true;
    dragged_ = QPersistentModelIndex(indexFromItem(item));
    // A parentless tooltip window that floats above everything; EndDrag deletes it.
    dragImage_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    // Mouse events pass through the image to the viewport below it.
    dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragImage_->setPixmap(viewport()->grab(visualItemRect(item)));
    dragImage_->move(QCursor::pos() + kDragImageOffset);
    dragImage_->show();
    setCursor(Qt::DragMoveCursor);
}

void CMyFolderTreeCtrl::EndDrag()
{
    // Does nothing when no drag runs, so callers may call it whenever they like.
    if (!dragging_)
        return;
    dragging_ = false;
    dragged_ = QPersistentModelIndex();
    delete dragImage_;
    dragImage_ = nullptr;
    SetDropHighlight(nullptr);
    unsetCursor();
}

void CMyFolderTreeCtrl::Drop(QTreeWidgetItem *dragged, QTreeWidgetItem *under)
{
    // Dropping onto the dragged item or anything below it is refused, since a folder cannot go
    // inside itself.
    if (!under || IsSelfOrBelow(under, dragged))
        return;
    QTreeWidgetItem *folder = DropFolderItem(under);
    // A drop into the folder that already holds the item does nothing, and the port is not asked.
    if (!folder || folder == dragged->parent() || !port_)
        return;
    if (port_->MoveElement(ItemData(dragged), ItemData(folder)))
        MoveItem(dragged, folder);
}

QTreeWidgetItem *CMyFolderTreeCtrl::DropFolderItem(QTreeWidgetItem *item)
{
    // A set under folder F gives F, and a folder gives itself. A set with no parent item gives
    // null, and the drop is refused.
    if (item && item->data(0, kTypeRole).toInt() != 0)
        item = item->parent();
    return item && item->data(0, kTypeRole).toInt() == 0 ? item : nullptr;
}

bool CMyFolderTreeCtrl::IsSelfOrBelow(const QTreeWidgetItem *item, const QTreeWidgetItem *ancestor)
{
    for (; item; item = item->parent())
        if (item == ancestor)
            return true;
    return false;
}

void CMyFolderTreeCtrl::MoveItem(QTreeWidgetItem *item, QTreeWidgetItem *folder)
{
    // The item goes with its whole subtree, to its place by name among the folder's items.
    item->parent()->removeChild(item);
    int at = 0;
    // Goes past each child that does not sort after the item. With children "A" and "C", "B" stops
    // at "C" and goes in at 1. An equal name goes after the existing one. The root has id 0 and is
    // never dragged, so the item always has a parent here.
    while (at < folder->childCount() && !FolderTreeLoader::NameLess(item->text(0), folder->child(at)->text(0)))
        ++at;
    folder->insertChild(at, item);
    folder->setExpanded(true);
    setCurrentItem(item);
    BringIntoView(item);
}

void CMyFolderTreeCtrl::SetDropHighlight(QTreeWidgetItem *item)
{
    // Looked up through the persistent index; null if the old row is gone.
    QTreeWidgetItem *previous = itemFromIndex(dropHighlight_);
    if (item == previous)
        return;
    if (previous) {
        // Clearing the roles brings back the view's own colours.
        previous->setData(0, Qt::BackgroundRole, QVariant());
        previous->setData(0, Qt::ForegroundRole, QVariant());
    }
    dropHighlight_ = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    if (item) {
        item->setBackground(0, palette().highlight());
        item->setForeground(0, palette().highlightedText());
    }
}
