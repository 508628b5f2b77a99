#pragma once

#include <QTreeWidget>

// Whether the item's label shows whole in the tree's view, from its own indent to the end
// of its name: what a learner needs to read a name deep in a long chain.
inline bool TreeLabelShows(const QTreeWidget &tree, const QTreeWidgetItem *item)
{
    const QRect rect = tree.visualItemRect(item);
    return rect.left() >= tree.indentation() / 2
        && rect.left() + tree.iconSize().width() + tree.fontMetrics().horizontalAdvance(item->text(0))
        <= tree.viewport()->width();
}
