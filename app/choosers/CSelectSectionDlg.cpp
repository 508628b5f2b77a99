#include "app/choosers/CSelectSectionDlg.h"

#include "app/choosers/CMyFolderTreeCtrl.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/Section.h"
#include "db/sqliteplus/Connection.h"
#include "platform/CExplorer1.h"
#include "platform/ControlIds.h"
#include "platform/HtmlNoteFile.h"
#include "platform/HtmlNoteView.h"
#include "platform/WindowUtils.h"
#include "tools/PatientWriteRunner.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");
const QString kNoSuchElementMessage = QStringLiteral("そのような問題集（またはフォルダ）は存在しません。");

template <class T>
T *WithId(T *control, int id)
{
    ControlIds::Assign(control, id);
    return control;
}

} // namespace

const QString CSelectSectionDlg::kNotASetMessage = QStringLiteral(
    "選択した項目は問題集ではありません。\n\n・左側に [+] が付いている項目は問題集ではありません\n"
    "・[+] をクリックして、問題集を選択してください");
const QString CSelectSectionDlg::kDeleteQuestion = QStringLiteral(
    "！！注意！！\n%1 を削除してもよろしいですか？\n（一度削除してしまうと元に戻すことはできません）");
const QString CSelectSectionDlg::kDeleteFailedMessage = QStringLiteral("データベースの書き込みに失敗しました。");

CSelectSectionDlg::CSelectSectionDlg(sqliteplus::StatementPtr handle, QWidget *parent)
    : QDialog(parent), handle_(std::move(handle)), notePath_(HtmlNoteFile::DefaultPath())
{
    ControlIds::Assign(this, kDialogId);
    setWindowTitle(QStringLiteral("問題集の選択"));
    BuildControls();
    FillTree();
}

void CSelectSectionDlg::BuildControls()
{
    prompt_ = WithId(new QLabel(this), kPromptId);
    tree_ = WithId(new CMyFolderTreeCtrl(this), kTreeId);
    // Nothing may be moved here; the tree only chooses.
    tree_->SetDragEnabled(false);
    tree_->setHeaderHidden(true);
    tree_->setMinimumSize(260, 320);
    count_ = WithId(new QLineEdit(this), kCountEditId);
    count_->setReadOnly(true);
    note_ = WithId(new CExplorer1(this), kNoteId);

    auto *buttons = new QDialogButtonBox(this);
    delete_ = WithId(buttons->addButton(QStringLiteral("削除(&D)"), QDialogButtonBox::DestructiveRole), kDeleteId);
    ok_ = WithId(buttons->addButton(QStringLiteral("選択(&O)"), QDialogButtonBox::AcceptRole), kOkId);
    QPushButton *cancel = WithId(buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole), kCancelId);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &CSelectSectionDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectSectionDlg::reject);
    connect(delete_, &QPushButton::clicked, this, &CSelectSectionDlg::DeleteSelected);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CSelectSectionDlg::OnSelectionChanged);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &CSelectSectionDlg::OnItemDoubleClicked);
    // A learner on the keyboard takes the selected set with Return, as with OK.
    connect(tree_, &CMyFolderTreeCtrl::ChooseRequested, this, &CSelectSectionDlg::accept);

    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("問題数"), this));
    countRow->addWidget(count_, 1);
    auto *side = new QVBoxLayout;
    side->addLayout(countRow);
    side->addWidget(new QLabel(QStringLiteral("説明"), this));
    side->addWidget(note_, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(tree_, 1);
    body->addLayout(side, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}

void CSelectSectionDlg::SetPrompt(const QString &prompt)
{
    prompt_->setText(prompt);
}

void CSelectSectionDlg::SetElement(const QString &path, int id)
{
    path_ = path;
    id_ = id;
}

void CSelectSectionDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    const bool selectedById = id_ >= 0 && tree_->SelectByData(id_);
    if (!selectedById && !path_.isEmpty())
        tree_->SelectByData(zdb3::GetElementIdByPath(handle_, zdb3::kRootFolderId, path_));
    OnSelectionChanged();
    tree_->setFocus();
    // Centred once its contents have set its size.
    layout()->activate();
    CenterOnParent(this);
}

void CSelectSectionDlg::FillTree()
{
    tree_->Fill(handle_);
    tree_->clearSelection();
    tree_->setCurrentItem(nullptr);
}

bool CSelectSectionDlg::IsSet(const QTreeWidgetItem *item)
{
    // The root item is a folder (type 0) like every other folder.
    return item->data(0, CFolderTreeCtrl::kTypeRole).toInt() != zdb3::kFolderType;
}

bool CSelectSectionDlg::IsChoosable(QTreeWidgetItem *item) const
{
    switch (rule_) {
    case kSetsOnly:
        return IsSet(item);
    case kFoldersOnly:
        return !IsSet(item);
    case kSetsAndFolders:
        break;
    }
    return true;
}

void CSelectSectionDlg::OnSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
    QTreeWidgetItem *item = selected.isEmpty() ? nullptr : selected.first();
    ok_->setEnabled(item && IsChoosable(item));
    delete_->setEnabled(item && CFolderTreeCtrl::ItemData(item) > zdb3::kRootFolderId);
    if (!item) {
        count_->clear();
        note_->clear();
        return;
    }
    const int eid = CFolderTreeCtrl::ItemData(item);
    const zdb3::Section section = zdb3::LoadSection(handle_, eid);
    count_->setText(IsSet(item) ? QString::number(section.GetUsableQuestionCount()) : QString());
    WriteHtmlNote(*note_, notePath_, section.GetInfo().GetDescription());
}

void CSelectSectionDlg::OnItemDoubleClicked(QTreeWidgetItem *item)
{
    // A folder opens or closes on a double click (the tree does that); a set is chosen.
    if (item && IsSet(item))
        accept();
}

void CSelectSectionDlg::accept()
{
    const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.first();
    if (!IsChoosable(item)) {
        // Only the set chooser explains itself; a folder chooser just stays.
        if (rule_ == kSetsOnly)
            QMessageBox::information(this, kAppTitle, kNotASetMessage);
        return;
    }
    const int eid = CFolderTreeCtrl::ItemData(item);
    QString path;
    if (!zdb3::GetElementPath(handle_, path, eid)) {
        QMessageBox::warning(this, kAppTitle, kNoSuchElementMessage);
        return;
    }
    id_ = eid;
    path_ = path;
    QDialog::accept();
}

void CSelectSectionDlg::DeleteSelected()
{
    const int eid = tree_->GetSelectedData();
    if (eid <= zdb3::kRootFolderId)
        return;
    QString name;
    zdb3::LoadElementName(handle_, name, eid);
    const auto answer = QMessageBox::warning(this, kAppTitle, kDeleteQuestion.arg(name),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    PatientWriteRunner runner(handle_->GetConnection()->FilePath(), writePatienceMsec_, this);
    const PatientWriteRunner::Result result = runner.Write(
        [eid](const sqliteplus::StatementPtr &handle, TransactionRunner &) { return zdb3::DeleteElement(handle, eid); });
    switch (result.outcome) {
    case PatientWriteRunner::Outcome::Done:
        break;
    case PatientWriteRunner::Outcome::InUse:
        // Nothing was deleted: the tree stays as it is, with the learner's choice, to be tried
        // again (reading it anew would wait for the other program).
        QMessageBox::critical(this, kAppTitle, kDeleteFailedMessage + QStringLiteral("\n\n") + PatientWriteRunner::InUseText());
        return;
    case PatientWriteRunner::Outcome::Failed:
        QMessageBox::critical(this, kAppTitle, kDeleteFailedMessage);
        break;
    }
    FillTree();
    tree_->SelectByData(eid);
    OnSelectionChanged();
}

