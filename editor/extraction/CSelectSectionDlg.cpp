/*
 * Shows the folder-and-set tree, read-only, so another dialog can pick an element. exec fills the
 * tree from the handle and selects the id held in selectedId_ before the dialog runs. accept
 * copies the tree's selected data back into selectedId_. Activating an item with no children
 * accepts at once, so a double click or Return on a set acts like the choose button.
 */
#include "editor/extraction/CSelectSectionDlg.h"

#include "platform/ControlIds.h"
#include "tools/CFolderTreeCtrl.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CSelectSectionDlg::CSelectSectionDlg(sqliteplus::StatementPtr handle, QWidget *parent)
    : QDialog(parent), handle_(std::move(handle)), prompt_(new QLabel(this)), tree_(new CFolderTreeCtrl(this))
{
    setWindowTitle(QStringLiteral("問題集の選択"));
    resize(360, 420);
    ControlIds::Assign(prompt_, kPromptId);
    ControlIds::Assign(tree_, kTreeId);
    prompt_->setWordWrap(true);
    tree_->setHeaderHidden(true);
    tree_->setDragEnabled(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStyle *style = QApplication::style();
    tree_->SetImageList({style->standardIcon(QStyle::SP_DirIcon), style->standardIcon(QStyle::SP_FileIcon),
                         style->standardIcon(QStyle::SP_FileIcon)});

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *choose = buttons->addButton(QStringLiteral("選択(&O)"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    choose->setDefault(true);
    ControlIds::Assign(choose, 1);
    ControlIds::Assign(cancel, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Only an item without children accepts on activation. An empty folder has no children
        // either, so it is accepted too, and the caller must tell it from a set.
        if (item && item->childCount() == 0)
            accept();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons);
}

void CSelectSectionDlg::SetMessage(const QString &message)
{
    prompt_->setText(message);
}

int CSelectSectionDlg::exec()
{
    // The tree is refilled on every exec, so sets made since the last run appear. The id selected
    // is the one given with SetSelectedId, or the one kept from the last OK.
    tree_->Fill(handle_);
    tree_->SelectByData(selectedId_);
    tree_->setFocus();
    return QDialog::exec();
}

void CSelectSectionDlg::accept()
{
    // Only OK copies the selection, so cancel leaves selectedId_ as it was.
    selectedId_ = tree_->GetSelectedData();
    QDialog::accept();
}
