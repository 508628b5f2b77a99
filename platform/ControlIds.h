#pragma once

#include <QWidget>

// Every control keeps the numeric id its window was designed with. A window registers its
// controls under those ids once it has built them, and code, tests and skins then reach
// a control by its window and id, as dialog items are reached elsewhere.
class ControlIds
{
public:
    static void Assign(QWidget *control, int id);
    // The control's id, -1 for a control without one.
    static int Of(const QWidget *control);

    // The control of that id inside the window (the window itself excluded), or none.
    // Controls of other windows nested in it (child dialogs) are not searched.
    static QWidget *Find(const QWidget *window, int id);

    template <class T>
    static T *FindAs(const QWidget *window, int id)
    {
        return qobject_cast<T *>(Find(window, id));
    }
};
