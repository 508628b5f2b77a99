#include "editor/window/CMyFolderTreeCtrl.h"

#include <QKeyEvent>

CMyFolderTreeCtrl::CMyFolderTreeCtrl(QWidget *parent) : CFolderTreeCtrl(parent)
{
    setHeaderHidden(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->childCount() == 0)
            emit OpenRequested(ItemData(item));
    });
}

void CMyFolderTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit OpenRequested(ItemData(currentItem()));
        return;
    }
    CFolderTreeCtrl::keyPressEvent(event);
}
