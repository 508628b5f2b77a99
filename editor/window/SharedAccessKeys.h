#pragma once

#include <QList>
#include <QObject>

class MenuAccessKeys;
class QMainWindow;
class QWidget;

// Alt and a letter that two controls of the frame carry (the answer label of a set's window
// and the quick finder's auto-search check box both take A) goes to the control nearest the
// focus: the one in the same set window or bar as the field the maker is in. Left to Qt,
// the key would be ambiguous and go to whichever control comes first, so that the text typed
// next would land in a field the maker did not choose. Keys of the menus stay the menus'.
class SharedAccessKeys : public QObject
{
    Q_OBJECT

public:
    SharedAccessKeys(QMainWindow *frame, const MenuAccessKeys &menus);
    ~SharedAccessKeys() override;

    // Of the controls carrying one access key, the one sharing the deepest ancestor with
    // the focus; the first one on a tie.
    static QWidget *NearestTo(QWidget *focus, const QList<QWidget *> &controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> ControlsWith(int key) const;
    static void Activate(QWidget *control);

    QMainWindow *frame_;
    const MenuAccessKeys &menus_;
};
