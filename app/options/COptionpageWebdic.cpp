/*
 * Builds the web dictionary page from three parts: a four-column list of the rows held in rows_,
 * four editors for one row's kind, title, URL head and URL foot, and buttons that add, change,
 * delete or move rows. LoadRows fills rows_ from the application's dictionaries and draws them.
 * Each button reads the editors or the selection, changes rows_, then redraws the whole list
 * through ShowRows, which also picks the row to select. While ShowRows rebuilds the list it sets
 * updating_, so the list's own selection and check signals do not feed back into the editors or
 * rows_.
 */
#include "app/options/COptionpageWebdic.h"

#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"
#include "tools/WebDictList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Each control is registered with a numeric id. ShowSelected and ReadEditors later fetch the kind
// combo and the three edits through Control() with the same ids 1183, 1271, 1023 and 1010, so
// those ids must stay in step.
COptionpageWebdic::COptionpageWebdic(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kWebdic, services, parent)
    , list_(Register(new QTreeWidget(this), 1184))
{
    list_->setColumnCount(4);
    list_->setHeaderLabels({QStringLiteral("辞書タイプ"), QStringLiteral("タイトル"), QStringLiteral("URL（先頭）"),
                            QStringLiteral("URL（最後）")});
    // Widths in pixels: kind 90, title 150, URL head 200, URL foot 100.
    for (const auto &[column, width] : {std::pair{0, 90}, {1, 150}, {2, 200}, {3, 100}})
        list_->setColumnWidth(column, width);
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on a row loads it into the editors. Selection changes that ShowRows makes itself are
    // skipped, so a rebuild does not overwrite what the learner typed.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!updating_)
            ShowSelected();
    });
    // Toggling the check box in column 0 writes only that row's enabled flag. The item's position
    // serves as the row index, which holds because ShowRows adds items in rows_ order. ShowRows's
    // own setCheckState calls are skipped through updating_.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        if (!updating_)
            rows_.SetEnabled(list_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });

    // The combo's item indices are the entry kinds: ReadEditors stores currentIndex as kind, and
    // ShowRows shows KindTexts().value(kind).
    auto *kind = Register(new QComboBox(this), 1183);
    kind->addItems(WebDictRows::KindTexts());
    auto *editors = new QFormLayout;
    editors->addRow(QStringLiteral("辞書タイプ(&T)"), kind);
    editors->addRow(QStringLiteral("タイトル(&X)"), Register(new QLineEdit(this), 1271));
    editors->addRow(QStringLiteral("URL-先頭 (&H)"), Register(new QLineEdit(this), 1023));
    editors->addRow(QStringLiteral("URL-終了 (&L)"), Register(new QLineEdit(this), 1010));

    auto *buttons = new QHBoxLayout;
    // Creates and registers one button, wires its click to the handler and adds it to the row left
    // to right in call order.
    auto button = [&](int id, const QString &text, auto handler) {
        auto *push = Register(new QPushButton(text, this), id);
        connect(push, &QPushButton::clicked, this, handler);
        buttons->addWidget(push);
    };
    button(1012, QStringLiteral("追加(&A)"), [this] { OnAdd(); });
    button(1013, QStringLiteral("変更(&P)"), [this] { OnChange(); });
    button(1014, QStringLiteral("削除(&E)"), [this] { OnDelete(); });
    button(1015, QStringLiteral("↑(&U)"), [this] { OnMove(true); });
    button(1016, QStringLiteral("↓(&D)"), [this] { OnMove(false); });

    // The list gets stretch 1, so it takes all spare height, while the editors, buttons and note
    // keep their natural height.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(editors);
    layout->addLayout(buttons);
    auto *note = new QLabel(QStringLiteral("問題毎履歴リストの右クリックメニューなどからこれらの Web 辞書で検索できます。\n"
                                           "チェックを付けた Web 辞書がメニューに現れます。"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
}

// Loads rows_ from services_.webDicts and shows the rows with none selected. Later edits change
// only rows_, which the dialog reads through Rows().
void COptionpageWebdic::LoadRows()
{
    rows_.Load(services_.webDicts);
    ShowRows(-1);
}

// Rebuilds every item from rows_ so each edit shows at once. selected is the row to select
// afterwards. -1 or an index past the end leaves nothing selected: delete passes -1, while add
// passes Count() - 1 to select the new last row.
void COptionpageWebdic::ShowRows(int selected)
{
    updating_ = true;
    list_->clear();
    for (int i = 0; i < rows_.Count(); ++i) {
        const WebDictEntry &row = rows_.At(i);
        auto *item = new QTreeWidgetItem(
            {WebDictRows::KindTexts().value(row.kind), row.title, row.head, row.foot});
        // Makes column 0's check box clickable; its state mirrors the row's enabled flag.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.enabled ? Qt::Checked : Qt::Unchecked);
        list_->addTopLevelItem(item);
    }
    // Sets both the current item and the selection, because SelectedRow reads selectedItems.
    if (selected >= 0 && selected < rows_.Count()) {
        list_->setCurrentItem(list_->topLevelItem(selected));
        list_->topLevelItem(selected)->setSelected(true);
    }
    updating_ = false;
}

// Copies the selected row into the editors so Change can edit it. With no selection the editors
// keep what they hold.
void COptionpageWebdic::ShowSelected()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const WebDictEntry &entry = rows_.At(row);
    qobject_cast<QComboBox *>(Control(1183))->setCurrentIndex(entry.kind);
    qobject_cast<QLineEdit *>(Control(1271))->setText(entry.title);
    qobject_cast<QLineEdit *>(Control(1023))->setText(entry.head);
    qobject_cast<QLineEdit *>(Control(1010))->setText(entry.foot);
}

WebDictEntry COptionpageWebdic::ReadEditors() const
{
    WebDictEntry entry;
    // A combo with no current item reports -1, which is clamped to kind 0.
    entry.kind = std::max(0, qobject_cast<QComboBox *>(Control(1183))->currentIndex());
    entry.title = qobject_cast<QLineEdit *>(Control(1271))->text();
    entry.head = qobject_cast<QLineEdit *>(Control(1023))->text();
    entry.foot = qobject_cast<QLineEdit *>(Control(1010))->text();
    return entry;
}

// Returns the first selected item's index, or -1. Single selection mode means there is at most
// one.
int COptionpageWebdic::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}

void COptionpageWebdic::OnAdd()
{
    // When Add returns false, nothing changes and the warning shows the limit
    // WebDictList::kMaxEntries.
    if (!rows_.Add(ReadEditors())) {
        QMessageBox::warning(this, QStringLiteral("ZEL7"), WebDictRows::kFullMessage.arg(WebDictList::kMaxEntries));
        return;
    }
    ShowRows(rows_.Count() - 1);
}

// Overwrites the selected row with the editors and keeps it selected. With no selection it does
// nothing.
void COptionpageWebdic::OnChange()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    rows_.Change(row, ReadEditors());
    ShowRows(row);
}

void COptionpageWebdic::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // After a delete no row is selected, so the editors keep the deleted row's text until another
    // click.
    rows_.Remove(row);
    ShowRows(-1);
}

void COptionpageWebdic::OnMove(bool up)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // MoveUp and MoveDown return an index that ShowRows selects, so repeated clicks keep moving
    // the same entry.
    ShowRows(up ? rows_.MoveUp(row) : rows_.MoveDown(row));
}
