#pragma once

#include "platform/CProgressDlg.h"

#include <QApplication>
#include <QWidget>

// The progress window on screen, or null when none is shown.
inline CProgressDlg *ShownProgressWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *progress = qobject_cast<CProgressDlg *>(window);
        if (progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}
