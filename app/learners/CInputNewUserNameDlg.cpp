/*
 * Asks for a learner's new name. A read-only edit shows the old name, then an arrow, then an edit
 * for the new name that also starts with the old one. accept refuses an empty new name with a
 * warning and otherwise stores it for NewName. Showing the dialog puts the focus in the new name
 * with all of it selected.
 */
#include "app/learners/CInputNewUserNameDlg.h"

#include "platform/OkCancelButtons.h"
#include "platform/ControlIds.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

const QString CInputNewUserNameDlg::kEmptyNameMessage = QStringLiteral("新しい利用者名を入力してください。");

CInputNewUserNameDlg::CInputNewUserNameDlg(const QString &oldName, QWidget *parent)
    : QDialog(parent), newNameEdit_(new QLineEdit(oldName, this))
{
    setWindowTitle(QStringLiteral("名称の変更"));
    auto *oldNameEdit = new QLineEdit(oldName, this);
    oldNameEdit->setReadOnly(true);
    ControlIds::Assign(oldNameEdit, kOldNameId);
    ControlIds::Assign(newNameEdit_, kNewNameId);
    newNameEdit_->setMinimumWidth(200);

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);

    auto *names = new QHBoxLayout;
    names->addWidget(oldNameEdit, 1);
    names->addWidget(new QLabel(QStringLiteral("->"), this));
    names->addWidget(newNameEdit_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新しい利用者名を入力してください"), this));
    layout->addLayout(names);
    layout->addWidget(buttons);
}

// An unchanged name is accepted like any other; only empty text is refused.
void CInputNewUserNameDlg::accept()
{
    const QString name = newNameEdit_->text();
    if (name.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("ZEL7"), kEmptyNameMessage);
        return;
    }
    newName_ = name;
    QDialog::accept();
}

void CInputNewUserNameDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Typing replaces the old name.
    newNameEdit_->setFocus();
    newNameEdit_->selectAll();
}
