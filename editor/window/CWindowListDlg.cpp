/*
 * Lists the MDI area's set windows, and activates, saves or closes the chosen ones. windows_ holds
 * guarded pointers row for row with the list, so a frame destroyed meanwhile reads as null. Fill
 * rebuilds both after each save or close, and UpdateButtons enables the buttons from the number of
 * rows chosen.
 */
#include "editor/window/CWindowListDlg.h"

#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CZelEditorView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

CWindowListDlg::CWindowListDlg(QMdiArea *area, QWidget *parent) : QDialog(parent), area_(area)
{
    setWindowTitle(QStringLiteral("ウィンドウ"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("ウィンドウの選択(&W):"), this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    label->setBuddy(list_);
    left->addWidget(label);
    left->addWidget(list_);
    layout->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    activate_ = new QPushButton(QStringLiteral("アクティブにする(&A)"), this);
    save_ = new QPushButton(QStringLiteral("保存(&S)"), this);
    close_ = new QPushButton(QStringLiteral("ウィンドウを閉じる(&C)"), this);
    auto *done = new QPushButton(QStringLiteral("閉じる"), this);
    activate_->setDefault(true);
    for (QPushButton *button : {activate_, save_, close_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(done);
    layout->addLayout(buttons);

    connect(activate_, &QPushButton::clicked, this, &CWindowListDlg::ActivateChosen);
    connect(save_, &QPushButton::clicked, this, &CWindowListDlg::SaveChosen);
    connect(close_, &QPushButton::clicked, this, &CWindowListDlg::CloseChosen);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, &CWindowListDlg::ActivateChosen);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CWindowListDlg::UpdateButtons);
    Fill();
    resize(qMax(sizeHint().width(), 420), 260);
}

QList<CChildFrame *> CWindowListDlg::Listed() const
{
    QList<CChildFrame *> listed;
    for (const QPointer<CChildFrame> &window : windows_)
        listed.append(window.data());
    return listed;
}

// The active window comes chosen, so that Return alone brings it back.
void CWindowListDlg::Fill()
{
    list_->clear();
    windows_.clear();
    // Frames already closing are left out, so the rows match only the windows still open.
    for (QMdiSubWindow *sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        auto *child = qobject_cast<CChildFrame *>(sub);
        if (!child || child->IsClosing())
            continue;
        windows_.append(child);
        // Listed by its short text, as the frame lists its windows; the whole title as tip.
        auto *item = new QListWidgetItem(child->ShortTitle(), list_);
        item->setToolTip(child->windowTitle());
        if (child == area_->currentSubWindow()) {
            list_->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    UpdateButtons();
}

QList<CChildFrame *> CWindowListDlg::Chosen() const
{
    QList<CChildFrame *> chosen;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected() && windows_.value(row))
            chosen.append(windows_.value(row).data());
    return chosen;
}

void CWindowListDlg::UpdateButtons()
{
    const int count = int(Chosen().size());
    // Activation needs exactly one window; save and close take any number.
    activate_->setEnabled(count == 1);
    save_->setEnabled(count > 0);
    close_->setEnabled(count > 0);
}

void CWindowListDlg::ActivateChosen()
{
    const QList<CChildFrame *> chosen = Chosen();
    if (chosen.size() != 1)
        return;
    CChildFrame *child = chosen.front();
    if (child->isMinimized())
        child->showNormal();
    area_->setActiveSubWindow(child);
    accept();
}

void CWindowListDlg::SaveChosen()
{
    const QList<CChildFrame *> chosen = Chosen();
    for (CChildFrame *child : chosen)
        child->View()->SaveCommand();
    Fill(); // the titles lose their "*"
    list_->clearSelection();
    // The rows are rebuilt, so the saved windows are chosen again by pointer.
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setSelected(chosen.contains(windows_.value(row).data()));
}

// A window whose save is cancelled stays open and listed.
void CWindowListDlg::CloseChosen()
{
    // Each window is copied as a guarded pointer, so a frame destroyed while an earlier one closes
    // is skipped.
    for (const QPointer<CChildFrame> child : Chosen())
        if (child)
            child->close();
    Fill();
}
