#include "tools/CFolderTreeCtrl.h"

#include "db/LockPatience.h"
#include "db/ReadSnapshot.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "tools/PlainTitleHeaderView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <set>

const QString CFolderTreeCtrl::kDatabaseWaitNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。フォルダの一覧は、使用が終わりしだい更新します...");

CFolderTreeCtrl::CFolderTreeCtrl(QWidget *parent) : QTreeWidget(parent)
{
    // The hidden header still measures its title for the column's width.
    setHeader(PlainTitleHeaderView::Like(*header()));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Names deep in a long chain would run off the right edge: the one column is as wide as
    // its rows need, and the tree scrolls sideways. The header measures only the rows about
    // the visible ones (its resize precision), so a change never measures every row.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    databaseRetry_ = new QTimer(this);
    databaseRetry_->setSingleShot(true);
    databaseRetry_->setInterval(kRetryIntervalMsec);
    connect(databaseRetry_, &QTimer::timeout, this, [this] {
        // A copy: the refill lets go of the handle it waited with.
        if (const sqliteplus::StatementPtr handle = waitingHandle_)
            Refill(handle);
    });
}

void CFolderTreeCtrl::Fill(const sqliteplus::StatementPtr &handle)
{
    clear();
    QTreeWidgetItem *root = AddRoot();
    AddChildren(0, root, handle);
    root->setExpanded(true);
}

QTreeWidgetItem *CFolderTreeCtrl::AddRoot()
{
    QTreeWidgetItem *root = NewItem(QStringLiteral("ルートフォルダ"), 0, 0);
    addTopLevelItem(root);
    return root;
}

bool CFolderTreeCtrl::Refill(const sqliteplus::StatementPtr &handle)
{
    const ReadSnapshot snapshot(*handle->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken()) {
        // The root needs no read: a tree that never filled still offers it.
        if (topLevelItemCount() == 0)
            AddRoot()->setExpanded(true);
        WaitForDatabase(handle);
        return false;
    }
    std::set<int> open;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            open.insert(ItemData(*it));
    const int selected = GetSelectedData();
    AboutToRefill();
    Fill(handle);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (open.count(ItemData(*it)))
            (*it)->setExpanded(true);
    SelectByData(selected);
    EndDatabaseWait();
    emit Refilled();
    return true;
}

void CFolderTreeCtrl::WaitForDatabase(const sqliteplus::StatementPtr &handle)
{
    const bool began = !waitingHandle_;
    waitingHandle_ = handle;
    databaseRetry_->start();
    if (began)
        emit DatabaseWaitChanged(true);
}

void CFolderTreeCtrl::EndDatabaseWait()
{
    if (!waitingHandle_)
        return;
    waitingHandle_.reset();
    databaseRetry_->stop();
    emit DatabaseWaitChanged(false);
}

bool CFolderTreeCtrl::AddChildren(int fid, QTreeWidgetItem *parent, const sqliteplus::StatementPtr &handle)
{
    std::vector<FolderTreeNode> nodes;
    const bool ok = FolderTreeLoader(handle).LoadChildren(fid, nodes);
    AddNodes(nodes, parent);
    if (ok)
        SortChildren(parent);
    return ok;
}

int CFolderTreeCtrl::GetSelectedData() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : ItemData(selected.constFirst());
}

QTreeWidgetItem *CFolderTreeCtrl::FindItemByData(int eid, QTreeWidgetItem *start) const
{
    // No element has a negative id; the greyed line of a cut chain carries -1, and a lookup
    // that found no element (-1) must not land on it.
    if (eid < 0)
        return nullptr;
    for (QTreeWidgetItem *item = start; item; item = NextSibling(item)) {
        if (ItemData(item) == eid)
            return item;
        if (item->childCount() > 0) {
            if (QTreeWidgetItem *found = FindItemByData(eid, item->child(0)))
                return found;
        }
    }
    return nullptr;
}

bool CFolderTreeCtrl::SelectItemByData(int eid, QTreeWidgetItem *start)
{
    QTreeWidgetItem *item = FindItemByData(eid, start);
    if (!item)
        return false;
    setCurrentItem(item);
    BringIntoView(item);
    return true;
}

bool CFolderTreeCtrl::SelectByData(int eid)
{
    return SelectItemByData(eid, topLevelItem(0));
}

void CFolderTreeCtrl::SetImageList(const QList<QIcon> &images)
{
    images_ = images;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const int type = (*it)->data(0, kTypeRole).toInt();
        (*it)->setIcon(0, images_.value(type));
    }
}

void CFolderTreeCtrl::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QScrollBar *sideways = horizontalScrollBar();
    const int before = sideways->value();
    QTreeWidget::scrollTo(index, hint);
    // The base scrolls sideways to the column's start whenever the column is wider than the
    // view, and the one column here is as wide as the deepest row: the sideways place stays
    // where the item shows, else the item comes into view from its own indent.
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const int itemLeft = rect.left() + sideways->value();
    const bool shownBefore = itemLeft >= before && itemLeft - before + indentation() <= viewport()->width();
    const int wanted = shownBefore ? before : itemLeft - indentation();
    if (wanted > sideways->maximum()) {
        // The header widens the column a moment later; the range must hold the item now.
        header()->resizeSections(QHeaderView::ResizeToContents);
        updateGeometries();
    }
    sideways->setValue(wanted);
}

void CFolderTreeCtrl::BringIntoView(QTreeWidgetItem *item)
{
    // Through this class's scrollTo: QTreeWidget::scrollToItem bypasses it and would lose a
    // deep item's sideways place.
    scrollTo(indexFromItem(item));
}

QTreeWidgetItem *CFolderTreeCtrl::FindItemByPath(const QString &path) const
{
    QTreeWidgetItem *item = topLevelItem(0);
    for (const QString &name : path.split(QLatin1Char('/'))) {
        QTreeWidgetItem *found = nullptr;
        for (int n = 0; item && n < item->childCount(); ++n) {
            QTreeWidgetItem *child = item->child(n);
            if (ItemData(child) >= 0 && child->text(0) == name && (!found || ItemData(child) < ItemData(found)))
                found = child;
        }
        item = found;
    }
    return item;
}

int CFolderTreeCtrl::ItemData(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kEidRole).toInt() : -1;
}

QTreeWidgetItem *CFolderTreeCtrl::NewItem(const QString &text, int eid, int type) const
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kEidRole, eid);
    item->setData(0, kTypeRole, type);
    item->setIcon(0, images_.value(type));
    if (labelEditing_)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void CFolderTreeCtrl::AddNodes(const std::vector<FolderTreeNode> &nodes, QTreeWidgetItem *parent) const
{
    for (const FolderTreeNode &node : nodes) {
        QTreeWidgetItem *item = NewItem(node.name, node.eid, node.type);
        parent->addChild(item);
        AddNodes(node.children, item);
        if (node.cut)
            item->addChild(CutMarker());
    }
}

QTreeWidgetItem *CFolderTreeCtrl::CutMarker()
{
    // Greyed and never selected: it stands for no element, so nothing opens, renames or
    // deletes through it.
    auto *item = new QTreeWidgetItem(QStringList{QStringLiteral("（これより深い階層は表示できません：%1 階層まで）")
                                                     .arg(zdb3::kMaxFolderDepth)});
    item->setData(0, kEidRole, -1);
    item->setData(0, kTypeRole, -1);
    item->setFlags(Qt::NoItemFlags);
    return item;
}

void CFolderTreeCtrl::SortChildren(QTreeWidgetItem *parent)
{
    QList<QTreeWidgetItem *> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return FolderTreeLoader::NameLess(a->text(0), b->text(0));
    });
    parent->addChildren(children);
}

QTreeWidgetItem *CFolderTreeCtrl::NextSibling(QTreeWidgetItem *item) const
{
    QTreeWidgetItem *parent = item->parent();
    if (parent)
        return parent->child(parent->indexOfChild(item) + 1);
    return topLevelItem(indexOfTopLevelItem(item) + 1);
}
