#pragma once

#include <QString>

class QPainter;
class QRect;
class QWidget;

// Moves and sizes the control of that id in the dialog. A missing control is reported on
// the standard output ("ZDlgMoveWindow : dlgitem %d was not found.") and gives false.
bool ZDlgMoveWindow(QWidget *dialog, int itemId, const QRect &rect);

// Moves the control of that id without sizing it or changing its stacking; false when the
// dialog has no such control.
bool MoveDlgItem(QWidget *dialog, int itemId, int x, int y);

// Centres the window on its parent window while that shows, else on the screen, and keeps
// it inside the screen's free area.
void CenterOnParent(QWidget *window);

// Brings the window to the front and gives it the keyboard focus (as far as the window
// system lets a program do that).
void ForceForegroundWindow(QWidget *window);
// Makes the window the active one of the program.
void ForceActiveWindow(QWidget *window);

// Draws the text (at most 1023 characters) with its top left at the point.
void TextOutFormat(QPainter &painter, int x, int y, const QString &text);
