/*
 * Gives the section bar its control id and passes folder changes on as folder numbers.
 */
#include "app/maindialog/CMainOutlookBar.h"

#include "platform/ControlIds.h"

CMainOutlookBar::CMainOutlookBar(QWidget *parent) : QToolBox(parent)
{
    ControlIds::Assign(this, kControlId);
    connect(this, &QToolBox::currentChanged, this, [this](int folder) {
        // QToolBox reports -1 when no folder is current, and that value is not passed on.
        if (folder >= 0)
            emit ActiveFolderChanged(folder);
    });
}
