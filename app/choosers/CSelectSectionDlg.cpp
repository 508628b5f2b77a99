/*
 * Builds the set chooser around a CMyFolderTreeCtrl and keeps its buttons, count and description
 * in step with the tree's selection. The constructor builds the controls and asks the tree to
 * fill. showEvent then preselects the element given by SetElement; if the tree still waits for the
 * database and that element is not in it yet, OnTreeRefilled selects it once the tree fills. Each
 * selection change enables OK and Delete and reads the details under a short snapshot, retrying on
 * a single-shot timer while another program holds the lock. accept and DeleteSelected read the
 * element again before acting, and refill the tree when it is gone.
 */
#include "app/choosers/CSelectSectionDlg.h"

#include "app/choosers/ChooserElement.h"
#include "app/choosers/CMyFolderTreeCtrl.h"
#include "db/ReadSnapshot.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");

// Gives a control its numeric id and returns it, so a control can be made, numbered and stored in
// one expression.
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
const QString CSelectSectionDlg::kNoSuchElementMessage = QStringLiteral("そのような問題集（またはフォルダ）は存在しません。");
const QString CSelectSectionDlg::kReadFailedMessage = QStringLiteral("データベースの読み込みに失敗しました。");
const QString CSelectSectionDlg::kDetailsWaitNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。問題数と説明は、使用が終わりしだい表示します...");

// The retry timer must exist before BuildControls, which connects to its timeout. The tree starts
// filling at once, but nothing is selected until the first show, so SetElement may still be called
// in between.
CSelectSectionDlg::CSelectSectionDlg(sqliteplus::StatementPtr handle, QWidget *parent)
    : QDialog(parent), handle_(std::move(handle)), notePath_(HtmlNoteFile::DefaultPath())
{
    ControlIds::Assign(this, kDialogId);
    setWindowTitle(QStringLiteral("問題集の選択"));
    detailsRetry_ = new QTimer(this);
    detailsRetry_->setSingleShot(true);
    detailsRetry_->setInterval(kRetryIntervalMsec);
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
    databaseWait_ = new QLabel(this);
    databaseWait_->setObjectName(QStringLiteral("DatabaseWaitNote"));
    databaseWait_->setWordWrap(true);
    databaseWait_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    databaseWait_->hide();

    // Each button is connected by itself rather than through the box's accepted and rejected
    // signals, so OK reaches this class's accept, which may refuse and keep the dialog open.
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
    connect(tree_, &CFolderTreeCtrl::DatabaseWaitChanged, this, &CSelectSectionDlg::ShowDatabaseWait);
    connect(tree_, &CFolderTreeCtrl::Refilled, this, &CSelectSectionDlg::OnTreeRefilled);
    // The retry reads the selection at the moment the timer fires, not the item it was started
    // for, so a selection change in between is honoured.
    connect(detailsRetry_, &QTimer::timeout, this, [this] { ShowDetails(SelectedItem()); });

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
    layout->addWidget(databaseWait_);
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
    // Only a show asked for by the program prepares the dialog; a spontaneous show sent by the
    // window system keeps it as the learner left it.
    if (event->spontaneous())
        return;
    shown_ = true;
    SelectInitialElement();
    // Pending only when the tree still waits and nothing could be selected in what it shows so
    // far; OnTreeRefilled finishes the choice.
    initialPending_ = tree_->WaitsForDatabase() && tree_->GetSelectedData() < 0;
    OnSelectionChanged();
    tree_->setFocus();
    // Centred once its contents have set its size.
    layout()->activate();
    CenterOnParent(this);
}

void CSelectSectionDlg::FillTree()
{
    tree_->Refill(handle_);
}

// Any old selection is cleared first, so an id and path that match nothing leave no selection and
// OK disabled. The id wins; the path is tried only when the id is negative or absent, and its item
// is then selected through its element id.
void CSelectSectionDlg::SelectInitialElement()
{
    tree_->clearSelection();
    tree_->setCurrentItem(nullptr);
    // Looked up in the tree as shown: the lookup reads nothing, so never waits.
    if (id_ >= 0 && tree_->SelectByData(id_))
        return;
    if (QTreeWidgetItem *item = path_.isEmpty() ? nullptr : tree_->FindItemByPath(path_))
        tree_->SelectByData(CFolderTreeCtrl::ItemData(item));
}

// A refill before the first show is ignored, since showEvent makes the first selection itself.
void CSelectSectionDlg::OnTreeRefilled()
{
    if (!shown_)
        return;
    // What the learner selected while the tree waited stays selected.
    if (initialPending_ && tree_->GetSelectedData() < 0)
        SelectInitialElement();
    // Cleared on every refill after showing, so a later refill (after a delete, say) never brings
    // back the element given to preselect.
    initialPending_ = false;
    OnSelectionChanged();
}

bool CSelectSectionDlg::WaitsForDatabase() const
{
    return tree_->WaitsForDatabase() || detailsWait_;
}

void CSelectSectionDlg::ShowDatabaseWait()
{
    // The folders come first: without them there is little to choose from.
    if (tree_->WaitsForDatabase())
        databaseWait_->setText(CFolderTreeCtrl::kDatabaseWaitNote);
    else if (detailsWait_)
        databaseWait_->setText(kDetailsWaitNote);
    databaseWait_->setVisible(WaitsForDatabase());
}

QTreeWidgetItem *CSelectSectionDlg::SelectedItem() const
{
    const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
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
    QTreeWidgetItem *item = SelectedItem();
    ok_->setEnabled(item && IsChoosable(item));
    // Delete is enabled only for ids above the root's, so the root can never be deleted from here;
    // DeleteSelected checks the same bound again.
    delete_->setEnabled(item && CFolderTreeCtrl::ItemData(item) > zdb3::kRootFolderId);
    ShowDetails(item);
}

// The count and description are cleared first, so with no item, or while waiting, both stay empty
// rather than showing the previous element. If the snapshot is not taken within kReadPatienceMsec,
// nothing is read and the timer tries again after kRetryIntervalMsec. A folder shows an empty
// count but still its description.
void CSelectSectionDlg::ShowDetails(QTreeWidgetItem *item)
{
    detailsRetry_->stop();
    count_->clear();
    note_->clear();
    bool waits = false;
    if (item) {
        const ReadSnapshot snapshot(*handle_->GetConnection(), kReadPatienceMsec);
        waits = !snapshot.Taken();
        if (!waits) {
            const zdb3::Section section = zdb3::LoadSection(handle_, CFolderTreeCtrl::ItemData(item));
            count_->setText(IsSet(item) ? QString::number(section.GetUsableQuestionCount()) : QString());
            WriteHtmlNote(*note_, notePath_, section.GetInfo().GetDescription());
        }
    }
    if (waits)
        detailsRetry_->start();
    // The note is touched only when the details' wait state flips, so retries that keep waiting
    // leave the label alone.
    if (waits != detailsWait_) {
        detailsWait_ = waits;
        ShowDatabaseWait();
    }
}

// Runs ChooserElement::Read through PatientWriteRunner on the database file, waiting up to
// patienceMsec_ in all. InUse adds the runner's in-use text to the message, and Failed shows the
// plain one; both return false.
bool CSelectSectionDlg::ReadElement(int eid, ChooserElement &out)
{
    // Nothing to wait for: the root is offered even while the tree waits for the database.
    if (eid == zdb3::kRootFolderId) {
        out = ChooserElement::Root();
        return true;
    }
    PatientWriteRunner runner(handle_->GetConnection()->FilePath(), patienceMsec_, this);
    switch (runner.Read([&](const sqliteplus::StatementPtr &handle) { return ChooserElement::Read(handle, eid, out); })
                .outcome) {
    case PatientWriteRunner::Outcome::Done:
        return true;
    case PatientWriteRunner::Outcome::InUse:
        QMessageBox::critical(this, kAppTitle, kReadFailedMessage + QStringLiteral("\n\n") + PatientWriteRunner::InUseText());
        return false;
    case PatientWriteRunner::Outcome::Failed:
        break;
    }
    QMessageBox::critical(this, kAppTitle, kReadFailedMessage);
    return false;
}

void CSelectSectionDlg::OnItemDoubleClicked(QTreeWidgetItem *item)
{
    // A folder opens or closes on a double click (the tree does that); a set is chosen.
    if (item && IsSet(item))
        accept();
}

// Checks run in order: selection, rule, a fresh read, then existence. id_ and path_ change only
// after all of them pass, so a refused or failed OK leaves ChosenId and ChosenPath as SetElement
// gave them; the path comes from the fresh read, not the tree.
void CSelectSectionDlg::accept()
{
    QTreeWidgetItem *item = SelectedItem();
    if (!item)
        return;
    if (!IsChoosable(item)) {
        // Only the set chooser explains itself; a folder chooser just stays.
        if (rule_ == kSetsOnly)
            QMessageBox::information(this, kAppTitle, kNotASetMessage);
        return;
    }
    const int eid = CFolderTreeCtrl::ItemData(item);
    ChooserElement element;
    if (!ReadElement(eid, element))
        return;
    if (!element.exists) {
        QMessageBox::warning(this, kAppTitle, kNoSuchElementMessage);
        // The tree showed it from an older read: it shows what is there now.
        FillTree();
        return;
    }
    id_ = eid;
    path_ = element.path;
    QDialog::accept();
}

// Ids at or below the root's are refused here too, matching the bound that enables Delete.
void CSelectSectionDlg::DeleteSelected()
{
    const int eid = tree_->GetSelectedData();
    if (eid <= zdb3::kRootFolderId)
        return;
    // The question names what goes, as it stands now: never a name the tree once showed,
    // never no name.
    ChooserElement element;
    if (!ReadElement(eid, element))
        return;
    if (!element.exists) {
        QMessageBox::warning(this, kAppTitle, kNoSuchElementMessage);
        FillTree();
        return;
    }
    // No is the default button, so Return on the question keeps the element.
    const auto answer = QMessageBox::warning(this, kAppTitle, kDeleteQuestion.arg(element.name),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    PatientWriteRunner runner(handle_->GetConnection()->FilePath(), patienceMsec_, this);
    const PatientWriteRunner::Result result = runner.Write(
        [eid](const sqliteplus::StatementPtr &handle, TransactionRunner &) { return zdb3::DeleteElement(handle, eid); });
    switch (result.outcome) {
    case PatientWriteRunner::Outcome::Done:
        // Gone from the tree at once, whether or not another program lets the tree be read
        // again now; nothing takes its place in the selection.
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
        // The item found under the top-level item is deleted from the widget straight away, with
        // its children, rather than waiting for a refill that may itself wait for the database.
        delete tree_->FindItemByData(eid, tree_->topLevelItem(0));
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
    // Reached after Done and after Failed. Refreshing the selection state turns OK and Delete off,
    // since nothing is selected any more.
    FillTree();
    OnSelectionChanged();
}

