/*
 * Checks every descendant widget of a page, skipping hidden ones and separate windows. Each
 * control is tested twice: its rectangle, taken in page coordinates, must lie within the page, and
 * the width its text needs must not exceed its own width.
 */
#pragma once

#include "platform/ControlIds.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// Every control the learner sees in a window or page lies inside it, and its text fits it.
// Returns what does not, one line each.
inline QStringList LayoutFaults(QWidget *page)
{
    QStringList faults;
    const QRect inside = page->rect();
    for (QWidget *control : page->findChildren<QWidget *>()) {
        // Visibility is judged relative to the page, so a page not yet shown is still checked; a
        // child window has its own geometry and is left out.
        if (!control->isVisibleTo(page) || control->isWindow())
            continue;
        const QString name = control->metaObject()->className() + QStringLiteral(" ") + control->objectName()
            + QStringLiteral(" #%1").arg(ControlIds::Of(control));
        // Mapping the origin to the page judges a control nested in layouts against the page, not
        // its parent.
        const QRect placed(control->mapTo(page, QPoint(0, 0)), control->size());
        if (!inside.contains(placed))
            faults << name + QStringLiteral(" leaves the page");
        QString text;
        int needed = 0;
        const QFontMetrics metrics(control->font());
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            text = button->text();
            needed = button->sizeHint().width();
        } else if (auto *label = qobject_cast<QLabel *>(control)) {
            // Wrapping labels and rich text are skipped, since the plain-text advance would not
            // match what they paint.
            if (!label->wordWrap() && !label->text().contains(u'<')) {
                text = label->text();
                needed = metrics.horizontalAdvance(text) + 2 * label->margin() + 2 * label->frameWidth();
            }
        } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
            text = group->title();
            needed = metrics.horizontalAdvance(text) + 16;
        }
        // Controls with no text, or of another class, keep needed at 0 and are never reported
        // here.
        if (!text.isEmpty() && needed > control->width())
            faults << name + QStringLiteral(" \"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(control->width());
    }
    return faults;
}
