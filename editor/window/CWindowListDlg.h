#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class CChildFrame;
class QListWidget;
class QMdiArea;
class QPushButton;

// "ウィンドウ": the open set windows, listed by their short titles, to bring one to the front, or
// to save or close the chosen ones. Closing asks to save as closing the window itself does.
class CWindowListDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CWindowListDlg(QMdiArea *area, QWidget *parent = nullptr);

    QListWidget *List() const { return list_; }
    // The window of each row, in the area's order of opening.
    QList<CChildFrame *> Listed() const;

    void ActivateChosen();
    void SaveChosen();
    void CloseChosen();

private:
    void Fill();
    QList<CChildFrame *> Chosen() const;
    void UpdateButtons();

    QMdiArea *area_;
    QListWidget *list_;
    QPushButton *activate_;
    QPushButton *save_;
    QPushButton *close_;
    QList<QPointer<CChildFrame>> windows_;
};
