/*
 * Stores a control's id as a dynamic Qt property, which Of reads back and Find matches while
 * walking a window's child widgets one level at a time.
 */
#include "platform/ControlIds.h"

#include <QQueue>

namespace {

constexpr char kIdProperty[] = "zelControlId";

} // namespace

void ControlIds::Assign(QWidget *control, int id)
{
    control->setProperty(kIdProperty, id);
    // A name already set is kept; an unnamed control gets one from its id, so id 1343 names it
    // "id1343".
    if (control->objectName().isEmpty())
        control->setObjectName(QStringLiteral("id%1").arg(id));
}

int ControlIds::Of(const QWidget *control)
{
    const QVariant id = control->property(kIdProperty);
    return id.isValid() ? id.toInt() : -1;
}

QWidget *ControlIds::Find(const QWidget *window, int id)
{
    if (!window)
        return nullptr;
    // Breadth first, so a control of the window itself wins over one deep in a page.
    QQueue<const QObject *> pending;
    pending.enqueue(window);
    while (!pending.isEmpty()) {
        for (QObject *child : pending.dequeue()->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            // A child that is a window of its own is never queued, so its whole subtree is
            // skipped.
            if (!widget || widget->isWindow())
                continue;
            if (Of(widget) == id)
                return widget;
            pending.enqueue(widget);
        }
    }
    return nullptr;
}
