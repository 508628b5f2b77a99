/*
 * Shows one line edit seeded with the given name above OK and cancel buttons; the caller runs it
 * modally and then reads Name, which returns whatever text is in the edit.
 */
#include "print/CPrintoptionChangenameDlg.h"

#include "platform/ControlIds.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPrintoptionChangenameDlg::CPrintoptionChangenameDlg(const QString &name, QWidget *parent)
    : QDialog(parent)
    , edit_(new QLineEdit(name, this))
{
    setWindowTitle(QStringLiteral("名称設定"));
    ControlIds::Assign(edit_, kNameId);
    edit_->setMinimumWidth(280);
    // With everything selected, typing replaces the old name outright.
    edit_->selectAll();
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

QString CPrintoptionChangenameDlg::Name() const
{
    return edit_->text();
}
