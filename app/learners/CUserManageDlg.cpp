/*
 * The learners' management window puts a LearnerManager behind Qt widgets. The constructor builds
 * the store and the manager and reads the list before any widget exists. Each command button runs
 * a manager command and then redraws the list from the manager's names and selection, and row
 * changes in the list flow back into the manager's selection. The private LearnerManagerUi
 * overrides answer the manager with message boxes and the small name and property dialogs, and OK
 * goes through the manager, which may keep the window open.
 */
#include "app/learners/CUserManageDlg.h"

#include "platform/OkCancelButtons.h"
#include "app/learners/CAddUserDlg.h"
#include "app/learners/CInputNewUserNameDlg.h"
#include "app/learners/CUserPropertyDlg.h"
#include "platform/ControlIds.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("ZEL7");

} // namespace

// Members are initialised in declaration order. store_ takes handle_, not the moved-from
// parameter, and loaded_ runs manager_.Load() while store_ still waits over parent, before this
// window has any widgets.
CUserManageDlg::CUserManageDlg(sqliteplus::StatementPtr handle, CSystemSettings &system, CUserOptions &options,
                               int currentUid, CSettingsChooser &chooser, QWidget *parent, int patienceMsec)
    : QDialog(parent)
    , handle_(std::move(handle))
    , system_(system)
    , options_(options)
    , currentUid_(currentUid)
    , chooser_(chooser)
    , store_(handle_, parent, patienceMsec)
    , manager_(store_, system, options, *this)
    , loaded_(manager_.Load())
    , list_(new QListWidget(this))
{
    // The load above could only wait over parent; from here on the store's owner is this window.
    store_.SetOwner(this);
    setWindowTitle(QStringLiteral("利用者の管理"));
    ControlIds::Assign(list_, kListId);
    // Every row change reaches the manager. ShowList blocks these signals so its own refill cannot
    // overwrite the selection.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { manager_.Select(row); });

    auto addButton = [this](const QString &text, int id, void (LearnerManager::*command)()) {
        auto *button = new QPushButton(text, this);
        ControlIds::Assign(button, id);
        // With autoDefault off, a focused command button does not take Enter for itself.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, command] { Run(command); });
        return button;
    };
    auto *commands = new QVBoxLayout;
    commands->addWidget(addButton(QStringLiteral("追加(&A)..."), kAddId, &LearnerManager::OnAdd));
    commands->addWidget(addButton(QStringLiteral("削除(&D)..."), kDeleteId, &LearnerManager::OnDelete));
    commands->addWidget(addButton(QStringLiteral("名称変更(&R)..."), kRenameId, &LearnerManager::OnRename));
    commands->addWidget(addButton(QStringLiteral("プロパティ(&P)..."), kPropertiesId, &LearnerManager::OnProperties));
    commands->addStretch();

    auto *listBox = new QGroupBox(QStringLiteral("利用者一覧"), this);
    auto *listRow = new QHBoxLayout(listBox);
    listRow->addWidget(list_, 1);
    listRow->addLayout(commands);

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral(" Zelvo は複数の利用者で\n 利用することが出来ます。\n\n 利用者ごとに\n"
                                             " - 学習履歴\n - スマート学習リスト\n - 各種プロパティ\n"
                                             " を割り当てることが出来ます。"),
                              this));
    top->addWidget(listBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    ShowList();
}

int CUserManageDlg::exec()
{
    // A failed load has already told the learner, so nothing is shown.
    return loaded_ ? QDialog::exec() : QDialog::Rejected;
}

void CUserManageDlg::accept()
{
    // OnOk answers false when nothing is selected or the learner says No, and the window stays
    // open.
    if (manager_.OnOk())
        QDialog::accept();
}

void CUserManageDlg::Run(void (LearnerManager::*command)())
{
    (manager_.*command)();
    // The list is redrawn after every command, even a cancelled one, so it always mirrors the
    // manager's state.
    ShowList();
}

void CUserManageDlg::ShowList()
{
    // Without the blocker, clear() would emit currentRowChanged(-1). Select(-1) would then drop
    // the selection before setCurrentRow reads it back.
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(manager_.Names());
    // A selection of -1 leaves no row current.
    list_->setCurrentRow(manager_.Selection());
}

void CUserManageDlg::ShowMessage(const QString &text)
{
    QMessageBox::warning(this, kTitle, text);
}

bool CUserManageDlg::AskYesNo(const QString &text, const QString &caption)
{
    return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool CUserManageDlg::AskNewUserName(QString &name)
{
    CAddUserDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The name is passed on unchecked; the manager refuses duplicates.
    name = dialog.UserName();
    return true;
}

bool CUserManageDlg::AskRenamedUserName(const QString &oldName, QString &newName)
{
    CInputNewUserNameDlg dialog(oldName, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    newName = dialog.NewName();
    return true;
}

void CUserManageDlg::EditUserProperties(const QString &name)
{
    // This runs as a separate dialog with its own store but the same handle, current learner,
    // chooser and patience. Its result is ignored because the names it could show do not change.
    CUserPropertyDlg(handle_, system_, options_, name, currentUid_, chooser_, this, store_.Patience()).exec();
}
