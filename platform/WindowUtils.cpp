/*
 * Helpers for dialogs and windows: they find controls by numeric id through ControlIds and move or
 * size them, centre, raise or activate windows, and draw text from its top edge. None of them
 * keeps state between calls.
 */
#include "platform/WindowUtils.h"

#include "platform/ControlIds.h"
#include "platform/ErrorDialog.h"
#include "platform/Trace.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QWidget>

bool ZDlgMoveWindow(QWidget *dialog, int itemId, const QRect &rect)
{
    QWidget *item = ControlIds::Find(dialog, itemId);
    if (!item) {
        TracePrintf("ZDlgMoveWindow : dlgitem %d was not found.\n", itemId);
        return false;
    }
    item->setGeometry(rect);
    item->update();
    return true;
}

bool MoveDlgItem(QWidget *dialog, int itemId, int x, int y)
{
    QWidget *item = ControlIds::Find(dialog, itemId);
    if (!item)
        return false;
    item->move(x, y);
    return true;
}

void CenterOnParent(QWidget *window)
{
    // The parent's top-level window is used, so a dialog owned by a child widget still centres on
    // the whole window.
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const bool parentShows = parent && parent->isVisible();
    // A hidden or missing parent makes the window centre on its own screen, or on the primary
    // screen when it has none.
    const QScreen *screen = parentShows ? parent->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QRect frame = window->frameGeometry();
    frame.moveCenter(parentShows ? parent->frameGeometry().center() : area.center());
    // Right and bottom are pulled in first, then left and top, so a window larger than the free
    // area ends with its top-left corner at the area's top-left.
    if (!area.isEmpty()) {
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        if (frame.bottom() > area.bottom())
            frame.moveBottom(area.bottom());
        if (frame.left() < area.left())
            frame.moveLeft(area.left());
        if (frame.top() < area.top())
            frame.moveTop(area.top());
    }
    window->move(frame.topLeft());
}

void ForceForegroundWindow(QWidget *window)
{
    if (!window)
        return;
    QWidget *top = window->window();
    // A minimized window is restored first, so that raise and activate work on a shown window.
    if (top->isMinimized())
        top->showNormal();
    top->raise();
    top->activateWindow();
}

void ForceActiveWindow(QWidget *window)
{
    if (window)
        window->window()->activateWindow();
}

void TextOutFormat(QPainter &painter, int x, int y, const QString &text)
{
    const QString shown = text.left(kFormattedTextChars);
    // drawText takes the baseline, so the ascent is added to put the text's top at y.
    painter.drawText(x, y + painter.fontMetrics().ascent(), shown);
}
