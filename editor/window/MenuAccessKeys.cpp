/*
 * Filters every event of the application for Alt and a letter pressed inside the frame. The window
 * around the focus may claim the key first; otherwise the menu bar's menu whose mnemonic matches
 * is opened. The filter is installed by the constructor and removed by the destructor, so it is
 * active exactly while this object, a child of the frame, exists.
 */
#include "editor/window/MenuAccessKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

MenuAccessKeys::MenuAccessKeys(QMainWindow *frame, WindowKey windowKey)
    : QObject(frame), frame_(frame), windowKey_(std::move(windowKey))
{
    qApp->installEventFilter(this);
}

MenuAccessKeys::~MenuAccessKeys()
{
    qApp->removeEventFilter(this);
}

QAction *MenuAccessKeys::MenuOf(int key, Qt::KeyboardModifiers modifiers) const
{
    // The keypad flag is masked out; Alt together with Shift or Ctrl is not an access key.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::AltModifier || key < Qt::Key_A || key > Qt::Key_Z)
        return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    for (QAction *menu : frame_->menuBar()->actions())
        if (menu->isVisible() && menu->isEnabled() && QKeySequence::mnemonic(menu->text()) == pressed)
            return menu;
    return nullptr;
}

QKeyEvent *MenuAccessKeys::AccessKeyPress(const QMainWindow *frame, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys for other windows, or while a popup or modal dialog is up, are left to Qt.
    if (!widget || widget->window() != frame || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return nullptr;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key->key() < Qt::Key_A || key->key() > Qt::Key_Z)
        return nullptr;
    return key;
}

bool MenuAccessKeys::eventFilter(QObject *watched, QEvent *event)
{
    QKeyEvent *key = AccessKeyPress(frame_, watched, event);
    if (!key)
        return false;
    const std::function<void()> windowAction = windowKey_(QApplication::focusWidget(), key->key());
    // The window's own key wins: the menus are searched only when the window gives no action.
    QAction *menu = windowAction ? nullptr : MenuOf(key->key(), key->modifiers());
    if (!windowAction && !menu)
        return false;
    // Taken before the shortcuts are looked at; the key press that follows acts.
    key->accept();
    // The ShortcutOverride only claims the key; acting on the non-repeated KeyPress alone runs the
    // action once per press, not again while the key is held.
    if (event->type() != QEvent::KeyPress || key->isAutoRepeat())
        return true;
    if (windowAction)
        windowAction();
    else
        frame_->menuBar()->setActiveAction(menu);
    return true;
}
