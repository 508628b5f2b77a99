/*
 * A small dialog with a label, a line edit that starts with the proposed name, and OK and Cancel
 * buttons. The typed text is copied into name_ only when OK accepts, so after a cancel Name()
 * still returns the proposal.
 */
#include "app/choosers/CInputNewSectionNameDlg.h"

#include "platform/ControlIds.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CInputNewSectionNameDlg::CInputNewSectionNameDlg(const QString &proposedName, QWidget *parent)
    : QDialog(parent), edit_(new QLineEdit(proposedName, this)), name_(proposedName)
{
    setWindowTitle(QStringLiteral("問題集名の設定"));
    ControlIds::Assign(edit_, kNameId);
    edit_->setMinimumWidth(320);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // OK is the default button, so Enter in the edit accepts the dialog.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("問題集の名前を入力してください"), this));
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

void CInputNewSectionNameDlg::accept()
{
    // Copied before QDialog::accept closes the dialog, so Name() holds the edited text afterwards.
    name_ = edit_->text();
    QDialog::accept();
}

void CInputNewSectionNameDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The whole proposal selected, so typing replaces it, with the caret in view.
    edit_->setFocus();
    edit_->selectAll();
}
