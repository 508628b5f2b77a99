/*
 * Asks who is learning. An editable combo box lists the known names, and the learner either picks
 * one or types a new one. The box's accepted and rejected signals drive OK and Cancel, so OK runs
 * this class's accept, which refuses empty text with a warning and otherwise stores the text for
 * UserName. On show, the window is brought to the front with the name's text selected.
 */
#include "app/learners/CSelectUserDlg.h"

#include "platform/ControlIds.h"
#include "platform/TypedComboBox.h"
#include "platform/WindowUtils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

const QString CSelectUserDlg::kEmptyNameMessage = QStringLiteral(
    "利用者名が記入されていません\n\n解決策：\n ・新しく始めるときは、利用者名を記入してください。\n"
    " ・以前の利用履歴を引き継ぐ場合は、リストから選んでください。");
const QString CSelectUserDlg::kEmptyNameCaption = QStringLiteral("利用者名の書式エラー");

CSelectUserDlg::CSelectUserDlg(const QStringList &names, QWidget *parent)
    : QDialog(parent), names_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("利用者の設定"));
    ControlIds::Assign(names_, kNameComboId);
    MakeTypedComboBox(names_);
    // A typed name is the answer; it must not become an entry of the list by itself.
    names_->setInsertPolicy(QComboBox::NoInsert);
    names_->addItems(names);
    // The first known name starts selected. With no names the index is -1 and the text starts
    // empty, so OK warns until a name is typed.
    names_->setCurrentIndex(names.isEmpty() ? -1 : 0);
    names_->setMinimumWidth(240);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ControlIds::Assign(ok, kOkId);
    ControlIds::Assign(cancel, kCancelId);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("利用者名"), this));
    nameRow->addWidget(names_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("初めての方は利用者名を記入してください。\n"
                                                "以前の履歴を引き継ぐ場合は、リストから利用者名を選んでください。"),
                                 this));
    layout->addLayout(nameRow);
    layout->addWidget(buttons);
}

void CSelectUserDlg::accept()
{
    // currentText is what the edit shows, whether picked from the list or typed, so a new name
    // needs no list entry.
    const QString name = names_->currentText();
    if (name.isEmpty()) {
        QMessageBox::warning(this, kEmptyNameCaption, kEmptyNameMessage);
        return;
    }
    userName_ = name;
    QDialog::accept();
}

void CSelectUserDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // It opens on the first run with no other window of the program in front.
    ForceForegroundWindow(this);
    names_->setFocus();
    names_->lineEdit()->selectAll();
}
