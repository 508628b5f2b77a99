/*
 * Shows the questions in the trash in a four-column table and lets the learner restore or delete
 * the selected ones. The constructor builds the table, the buttons, a hidden note and a
 * single-shot retry timer, then calls LoadList at once. LoadList either fills rows_ through
 * ShowRows or, through ShowNotRead, empties the list, shows a note and disables both action
 * buttons. Table row i always shows rows_[i], which ChosenRows relies on to turn the selection
 * back into TrashBox rows. OnRestore and OnDelete hand their change to Write and reload the list
 * only after a write that succeeded.
 */
#include "tools/CTrashBoxDlg.h"

#include "db/ReadSnapshot.h"
#include "platform/ControlIds.h"
#include "tools/PatientWriteRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

namespace {

constexpr int kColumnWidth = 150;

// Turning autoDefault off keeps a button from becoming the dialog's default when it takes focus;
// the id tags it for ControlIds.
QPushButton *NewButton(QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    ControlIds::Assign(button, id);
    return button;
}

} // namespace

const QString CTrashBoxDlg::kWaitNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。ゴミ箱の中身は、使用が終わりしだい表示します...");

CTrashBoxDlg::CTrashBoxDlg(sqliteplus::StatementPtr handle, QWidget *parent)
    : QDialog(parent)
    , trash_(std::move(handle))
    , list_(new QTableWidget(0, 4, this))
    , note_(new QLabel(this))
    , retry_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("ゴミ箱"));
    setSizeGripEnabled(true);
    resize(640, 400);

    list_->setHorizontalHeaderLabels({QStringLiteral("元の問題集"), QStringLiteral("問題文"), QStringLiteral("正解文"),
                                      QStringLiteral("削除した日")});
    for (int column = 0; column < 4; ++column)
        list_->setColumnWidth(column, kColumnWidth);
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->setWordWrap(false);
    ControlIds::Assign(list_, IDC_LIST);

    restore_ = NewButton(this, QStringLiteral("元に戻す(&U)"), IDC_RESTORE);
    delete_ = NewButton(this, QStringLiteral("削除(&D)..."), IDC_DELETE);
    QPushButton *close = NewButton(this, QStringLiteral("閉じる(&C)"), IDCLOSE_BUTTON);
    connect(restore_, &QPushButton::clicked, this, &CTrashBoxDlg::OnRestore);
    connect(delete_, &QPushButton::clicked, this, &CTrashBoxDlg::OnDelete);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // One click (or Return) on a row acts as choosing it: the buttons act on the selection.
    connect(list_, &QTableWidget::activated, this, [this] { list_->setFocus(); });

    note_->setWordWrap(true);
    note_->hide();
    // The timer fires once per start: LoadList starts it again after each read that could not get
    // the database, so reads repeat every kRetryIntervalMsec until one gets through.
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryIntervalMsec);
    connect(retry_, &QTimer::timeout, this, &CTrashBoxDlg::LoadList);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(restore_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // Reads at once, so the dialog opens either filled or showing the wait note.
    LoadList();
}

QString CTrashBoxDlg::ListNote() const
{
    // note_ keeps its last text while hidden after ShowRows, so listRead_ rather than the label
    // decides the result.
    return listRead_ ? QString() : note_->text();
}

void CTrashBoxDlg::LoadList()
{
    // The snapshot waits up to kReadPatienceMsec for a read lock; it is ended before ShowRows, so
    // it is not held while the table is filled.
    ReadSnapshot snapshot(*trash_.Handle()->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken()) {
        ShowNotRead(kWaitNote);
        retry_->start();
        return;
    }
    // A failed load shows its note without starting the timer: only a busy database is retried.
    if (!trash_.Load(rows_)) {
        ShowNotRead(QStringLiteral("ゴミ箱を読み込めませんでした。"));
        return;
    }
    snapshot.End();
    ShowRows();
}

// Rows shown from an earlier read may be gone or put back by now: none is offered to act on.
void CTrashBoxDlg::ShowNotRead(const QString &note)
{
    listRead_ = false;
    // rows_ is cleared too, so ChosenRows finds nothing even if a stale selection were left.
    rows_.clear();
    list_->clearContents();
    list_->setRowCount(0);
    note_->setText(note);
    note_->show();
    restore_->setEnabled(false);
    delete_->setEnabled(false);
}

void CTrashBoxDlg::ShowRows()
{
    listRead_ = true;
    note_->hide();
    restore_->setEnabled(true);
    delete_->setEnabled(true);
    // clearContents drops the old items, and setRowCount then sizes the table to rows_, so table
    // row i shows rows_[i].
    list_->clearContents();
    list_->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const TrashBox::Row &row = rows_[size_t(i)];
        const QString cells[] = {row.setPath, row.texts, row.answers, row.date};
        for (int column = 0; column < 4; ++column) {
            // Several texts of one question show on one line, as the list has room for one.
            QString text = cells[column];
            // Only the copy in text is changed: texts "A\r\nB" show as "A / B", while the tooltip
            // keeps the original text.
            auto *item = new QTableWidgetItem(text.replace(QLatin1String("\r\n"), QLatin1String(" / ")));
            item->setToolTip(cells[column]);
            list_->setItem(i, column, item);
        }
    }
}

std::vector<TrashBox::Row> CTrashBoxDlg::ChosenRows() const
{
    // A std::set keeps each selected row once and in ascending order, so the chosen rows follow
    // the order of the table.
    std::set<int> selected;
    for (const QModelIndex &index : list_->selectionModel()->selectedRows())
        selected.insert(index.row());
    std::vector<TrashBox::Row> chosen;
    for (int row : selected) {
        // Table rows past the end of rows_ are skipped rather than indexed.
        if (row < int(rows_.size()))
            chosen.push_back(rows_[size_t(row)]);
    }
    return chosen;
}

void CTrashBoxDlg::Tell(const QString &text)
{
    QMessageBox::information(this, QStringLiteral("ZEL7"), text);
}

void CTrashBoxDlg::OnRestore()
{
    const std::vector<TrashBox::Row> chosen = ChosenRows();
    if (chosen.empty()) {
        Tell(QStringLiteral("問題を選択してください"));
        return;
    }
    // outcome is filled inside the write and read only after Write reports success.
    TrashBox::RestoreOutcome outcome;
    const bool written = Write(
        [&](const sqliteplus::StatementPtr &handle) {
            outcome = trash_.Restore(handle, chosen);
            // Only a lost transaction counts as a failed write; the messages and count in outcome
            // are shown afterwards.
            return !outcome.transactionLost;
        },
        QStringLiteral("問題を元に戻せませんでした"));
    if (!written)
        return;
    for (const QString &message : outcome.messages)
        Tell(message);
    if (outcome.restored > 0)
        Tell(TrashBox::RestoredMessage(outcome.restored));
    // The list is read again after each restore, so it shows the trash as it now is.
    LoadList();
}

void CTrashBoxDlg::OnDelete()
{
    const std::vector<TrashBox::Row> chosen = ChosenRows();
    if (chosen.empty()) {
        Tell(QStringLiteral("問題を選択してください"));
        return;
    }
    // No is the default answer, so pressing Return declines the deletion.
    if (QMessageBox::question(this, QStringLiteral("問題の削除の確認"), TrashBox::DeleteConfirmation(chosen),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (Write([&](const sqliteplus::StatementPtr &handle) { return trash_.Delete(handle, chosen); },
              QStringLiteral("ゴミ箱から削除できませんでした")))
        LoadList();
}

bool CTrashBoxDlg::Write(const std::function<bool(const sqliteplus::StatementPtr &)> &write, const QString &failed)
{
    // writePatienceMsec_ is kWritePatienceMsec unless SetWritePatience changed it.
    PatientWriteRunner runner(trash_.DatabasePath(), writePatienceMsec_, this);
    return runner.WriteOrTell(write, failed, [this](const QString &text) { Tell(text); });
}
