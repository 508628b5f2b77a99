/*
 * Settles an Alt+letter access key that two or more visible, enabled controls of the frame carry,
 * when no menu claims it. The filter is installed on the whole application at construction and
 * removed at destruction. It lets MenuAccessKeys pick out the access key events aimed at the
 * frame, and it leaves menu keys and keys with a single owner to Qt. Otherwise it swallows the
 * event and, on a real first press, activates the owner that NearestTo finds for the focus.
 */
#include "editor/window/SharedAccessKeys.h"

#include "editor/window/MenuAccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>

namespace {

QString AccessTextOf(QWidget *widget)
{
    // A label without a buddy gives no text, so it is never collected and Activate always finds a
    // buddy to focus.
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->buddy() ? label->text() : QString();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return {};
}

// Counts the widget itself, so a top-level widget has depth 1 and nullptr has 0.
int Depth(const QWidget *widget)
{
    int depth = 0;
    for (; widget; widget = widget->parentWidget())
        ++depth;
    return depth;
}

// How deep the nearest ancestor the two widgets share lies in the frame.
int SharedDepth(QWidget *a, QWidget *b)
{
    // Walking up from a, the first ancestor that is b or holds b is the nearest shared one;
    // widgets in different windows share none and get 0.
    for (QWidget *ancestor = a; ancestor; ancestor = ancestor->parentWidget())
        if (ancestor == b || ancestor->isAncestorOf(b))
            return Depth(ancestor);
    return 0;
}

} // namespace

SharedAccessKeys::SharedAccessKeys(QMainWindow *frame, const MenuAccessKeys &menus)
    : QObject(frame), frame_(frame), menus_(menus)
{
    qApp->installEventFilter(this);
}

SharedAccessKeys::~SharedAccessKeys()
{
    qApp->removeEventFilter(this);
}

QWidget *SharedAccessKeys::NearestTo(QWidget *focus, const QList<QWidget *> &controls)
{
    QWidget *nearest = nullptr;
    // Starting below 0 takes the first control even with no focus, and the strict comparison keeps
    // the first one on a tie: depths 1, 3, 3 pick the second control.
    int nearestDepth = -1;
    for (QWidget *control : controls) {
        const int depth = focus ? SharedDepth(control, focus) : 0;
        if (depth > nearestDepth) {
            nearest = control;
            nearestDepth = depth;
        }
    }
    return nearest;
}

QList<QWidget *> SharedAccessKeys::ControlsWith(int key) const
{
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    QList<QWidget *> controls;
    for (QWidget *widget : frame_->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        const QString text = AccessTextOf(widget);
        if (!text.isEmpty() && QKeySequence::mnemonic(text) == pressed)
            controls.append(widget);
    }
    return controls;
}

void SharedAccessKeys::Activate(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // Only labels and buttons reach here, because AccessTextOf gives no text for any other widget.
    auto *button = static_cast<QAbstractButton *>(control);
    button->setFocus(Qt::ShortcutFocusReason);
    button->animateClick();
}

bool SharedAccessKeys::eventFilter(QObject *watched, QEvent *event)
{
    QKeyEvent *key = MenuAccessKeys::AccessKeyPress(frame_, watched, event);
    if (!key || menus_.MenuOf(key->key(), key->modifiers()))
        return false;
    const QList<QWidget *> controls = ControlsWith(key->key());
    if (controls.size() < 2)
        return false; // one control: Qt's own access key handling reaches it
    // Taken before the shortcuts are looked at; the key press that follows moves the focus.
    key->accept();
    // Only a first KeyPress activates, so holding the key down does not click the control again
    // and again.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        Activate(NearestTo(QApplication::focusWidget(), controls));
    return true;
}
