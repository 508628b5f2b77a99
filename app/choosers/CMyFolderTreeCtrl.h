#pragma once

#include "tools/CFolderTreeCtrl.h"

// The folder tree of the set chooser: with the images of the element types, labels that
// may be edited but never change, keys that neither edit a label nor press the dialog's
// default button (Return asks its dialog to take the selected item instead), and the
// element last right-clicked.
class CMyFolderTreeCtrl : public CFolderTreeCtrl
{
    Q_OBJECT

public:
    explicit CMyFolderTreeCtrl(QWidget *parent = nullptr);

    // Dragging an item shows where it would go (the folder under the cursor, or the
    // folder of the set under it) and drops nothing. On at construction.
    void SetDragEnabled(bool on);
    bool IsDragEnabled() const { return dragEnabled_; }

    // The element id of the item last right-clicked, -1 before any (or over no item).
    int RightClickedData() const { return rightClicked_; }

signals:
    // Return or keypad Enter was pressed on the tree: the selected item is to be taken.
    void ChooseRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void AboutToRefill() override;

private:
    void SetDropHighlight(QTreeWidgetItem *item);

    bool dragEnabled_ = true;
    int rightClicked_ = -1;
    QTreeWidgetItem *dropHighlight_ = nullptr;
};
