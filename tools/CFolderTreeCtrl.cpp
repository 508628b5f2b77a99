#include "tools/CFolderTreeCtrl.h"

#include "db/zdb3/ElementTree.h"

#include <algorithm>

CFolderTreeCtrl::CFolderTreeCtrl(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CFolderTreeCtrl::Fill(const sqliteplus::StatementPtr &handle)
{
    clear();
    QTreeWidgetItem *root = NewItem(QStringLiteral("ルートフォルダ"), 0, 0);
    addTopLevelItem(root);
    AddChildren(0, root, handle);
    root->setExpanded(true);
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
    // By the virtual scrollTo (scrollToItem bypasses it), which a subclass may refine.
    scrollTo(indexFromItem(item));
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
