#pragma once

#include "tools/CFolderTreeCtrl.h"

// The editor's folder tree: the shared tree that asks to open a question set on a double
// click or Enter.
class CMyFolderTreeCtrl : public CFolderTreeCtrl
{
    Q_OBJECT

public:
    explicit CMyFolderTreeCtrl(QWidget *parent = nullptr);

signals:
    // A folder or the root is passed on too; the receiver decides.
    void OpenRequested(int eid);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
