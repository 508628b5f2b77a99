#pragma once

#include <QObject>

#include <functional>

class QAction;
class QEvent;
class QKeyEvent;
class QMainWindow;

// Alt and a letter that opens a menu of the frame's menu bar opens that menu, wherever the
// focus is in the frame, even where a label or button of a set's window or of a bar carries
// the same access key: the menu keeps it. Left to Qt, the key would be ambiguous, go to the
// other control and leave the menu bar waiting, so that the next key typed would land in a
// field the maker did not choose. The one exception is a key the window around the focus
// keeps for itself (a set's window keeps H and D for its hint and description pages): the
// window acts on it, and the menu stays reachable by F10 or by Alt and then the letter.
class MenuAccessKeys : public QObject
{
    Q_OBJECT

public:
    // What the window around the focus does on Alt and the key; empty where it leaves the
    // key to the menus.
    using WindowKey = std::function<std::function<void()>(QWidget *focus, int key)>;

    MenuAccessKeys(QMainWindow *frame, WindowKey windowKey);
    ~MenuAccessKeys() override;

    // The menu of the menu bar whose access key is Alt and the key, none for others.
    QAction *MenuOf(int key, Qt::KeyboardModifiers modifiers) const;

    // The event as a key event when it is Alt and a letter pressed in the frame, with no
    // menu or dialog open over it; null for every other event.
    static QKeyEvent *AccessKeyPress(const QMainWindow *frame, QObject *watched, QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *frame_;
    WindowKey windowKey_;
};
