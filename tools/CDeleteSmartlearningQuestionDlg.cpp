/*
 * Lets the learner pick a question set from a list that SmartLearningDeletion fills, and after a
 * yes/no confirmation runs the deletion for that set's sid. exec calls Prepare before the window
 * opens, so the list rows and choices_ line up: row n shows choices_[n]. OnRun reads the current
 * row, checks it against choices_, and hands the write to a PatientWriteRunner. Only a completed
 * write closes the window with accept.
 */
#include "tools/CDeleteSmartlearningQuestionDlg.h"

#include "platform/ControlIds.h"
#include "tools/PatientWriteRunner.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNotDeleted = QStringLiteral("スマート学習リストから削除できませんでした");

} // namespace

CDeleteSmartlearningQuestionDlg::CDeleteSmartlearningQuestionDlg(sqliteplus::StatementPtr handle, int listSid,
                                                                 QWidget *parent)
    : QDialog(parent), deletion_(std::move(handle), listSid), list_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("問題集の削除"));
    resize(420, 320);
    ControlIds::Assign(list_, IDC_LIST);
    auto *run = new QPushButton(QStringLiteral("実行(&R)"), this);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    run->setDefault(true);
    ControlIds::Assign(run, IDOK_BUTTON);
    ControlIds::Assign(cancel, IDCANCEL_BUTTON);
    connect(run, &QPushButton::clicked, this, &CDeleteSmartlearningQuestionDlg::OnRun);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemActivated, this, &CDeleteSmartlearningQuestionDlg::OnRun);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("削除したい問題集を選んで実行ボタンを押してください"), this));
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
}

void CDeleteSmartlearningQuestionDlg::Tell(const QString &text)
{
    QMessageBox::information(this, QStringLiteral("ZEL7"), text);
}

bool CDeleteSmartlearningQuestionDlg::Prepare()
{
    // Cleared first so that rows from an earlier exec do not stay beside the new ones.
    list_->clear();
    if (!deletion_.Load(choices_)) {
        Tell(QStringLiteral("問題集リストの取得に失敗しました"));
        return false;
    }
    if (choices_.empty()) {
        Tell(QStringLiteral("問題リストが空です"));
        return false;
    }
    for (const SmartLearningDeletion::Choice &choice : choices_) {
        auto *item = new QListWidgetItem(choice.text, list_);
        item->setData(Qt::UserRole, choice.sid);
    }
    list_->setCurrentRow(0);
    return true;
}

int CDeleteSmartlearningQuestionDlg::exec()
{
    if (!Prepare()) {
        // setResult keeps result() in step with the returned code even though the window never
        // opened.
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CDeleteSmartlearningQuestionDlg::OnRun()
{
    const int row = list_->currentRow();
    // With no current row (-1), or a row past choices_, nothing happens and the window stays open.
    if (row < 0 || row >= int(choices_.size()))
        return;
    const SmartLearningDeletion::Choice &choice = choices_[size_t(row)];
    if (QMessageBox::question(this, QStringLiteral("ZEL7"), deletion_.Confirmation(choice),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Taken once, before any waiting for the lock, so the time given to Delete does not depend on
    // how long the runner waits.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    PatientWriteRunner runner(deletion_.DatabasePath(), writePatienceMsec_, this);
    // The runner supplies the handle it writes with. choice and now are captured by reference,
    // which holds because the runner is used only inside this call.
    const auto takeOff = [&](const sqliteplus::StatementPtr &handle) { return deletion_.Delete(handle, choice.sid, now); };
    // On failure the runner reports through Tell and the window stays open, so the learner can
    // choose again or cancel.
    if (runner.WriteOrTell(takeOff, kNotDeleted, [this](const QString &text) { Tell(text); }))
        accept();
}
