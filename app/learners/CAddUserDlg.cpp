/*
 * Asks for a new learner's name in one line edit above the shared OK and Cancel buttons. accept
 * keeps the name only when it is not empty; otherwise it warns and the dialog stays.
 */
#include "app/learners/CAddUserDlg.h"

#include "platform/OkCancelButtons.h"
#include "platform/ControlIds.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

const QString CAddUserDlg::kEmptyNameMessage = QStringLiteral("新しい利用者名を入力してください。");

CAddUserDlg::CAddUserDlg(QWidget *parent) : QDialog(parent), name_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("利用者の追加"));
    ControlIds::Assign(name_, kNameId);
    name_->setMinimumWidth(260);

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("新しい利用者名を入力してください"), this));
    layout->addWidget(name_);
    layout->addWidget(buttons);
}

// The name is taken exactly as typed: text of spaces alone counts as a name, and only empty text
// is refused. UserName stays empty until an OK is accepted.
void CAddUserDlg::accept()
{
    const QString name = name_->text();
    if (name.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("ZEL7"), kEmptyNameMessage);
        return;
    }
    userName_ = name;
    QDialog::accept();
}
