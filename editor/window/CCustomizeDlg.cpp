/*
 * Edits a copy of the user toolbars and the shortcuts on two tabs, and Result returns that copy.
 * Each list item keeps its command or toolbar id in Qt::UserRole. The handlers read the chosen
 * item back as an id, change the copy, then refill the affected lists from it. Choosing a toolbar
 * refills the button list, whose rows stand for that toolbar's commands in the same order.
 * Shortcut changes go through AssignKeys, which reports in a label which commands gave up the
 * keys.
 */
#include "editor/window/CCustomizeDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A menu text without its access key: "開く(&O)..." is listed as "開く...".
QString Plain(QString text)
{
    // The group "(&" plus one character plus ")" goes first, then any lone "&" that is left:
    // "&QuickFinder" becomes "QuickFinder".
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    return text.remove(accessKey).remove(u'&');
}

// Because the id is kept in Qt::UserRole, ChosenCommand and the handlers can map a row back to its
// command whatever text it shows.
void AddCommandItem(QListWidget *list, int id, const QString &text)
{
    auto *item = new QListWidgetItem(Plain(text), list);
    item->setData(Qt::UserRole, id);
}

} // namespace

// result_ starts as a copy of current, so Cancel leaves the caller's toolbars and keys as they
// were.
CCustomizeDlg::CCustomizeDlg(const UserToolbars &current, std::map<int, QString> commands,
                             std::map<int, QString> defaults, QWidget *parent)
    : QDialog(parent), result_(current), commands_(std::move(commands)), defaults_(std::move(defaults))
{
    setWindowTitle(QStringLiteral("カスタマイズ"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(BuildToolbarPage(), QStringLiteral("ツールバー"));
    tabs->addTab(BuildKeyboardPage(), QStringLiteral("キーボード"));
    layout->addWidget(tabs);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // This call runs after both pages exist, because filling the toolbars also fills buttons_,
    // which BuildToolbarPage creates.
    FillToolbars();
}

QWidget *CCustomizeDlg::BuildToolbarPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *toolbarsLabel = new QLabel(QStringLiteral("ユーザー ツールバー(&T):"), page);
    left->addWidget(toolbarsLabel);
    toolbars_ = new QListWidget(page);
    toolbarsLabel->setBuddy(toolbars_);
    left->addWidget(toolbars_);
    auto *create = new QPushButton(QStringLiteral("新規作成(&N)..."), page);
    auto *rename = new QPushButton(QStringLiteral("名前の変更(&R)..."), page);
    auto *remove = new QPushButton(QStringLiteral("削除(&D)"), page);
    left->addWidget(create);
    left->addWidget(rename);
    left->addWidget(remove);
    layout->addLayout(left);

    auto *middle = new QVBoxLayout;
    auto *buttonsLabel = new QLabel(QStringLiteral("ボタン(&B):"), page);
    middle->addWidget(buttonsLabel);
    buttons_ = new QListWidget(page);
    buttonsLabel->setBuddy(buttons_);
    middle->addWidget(buttons_);
    auto *up = new QPushButton(QStringLiteral("上へ(&U)"), page);
    auto *down = new QPushButton(QStringLiteral("下へ(&W)"), page);
    auto *take = new QPushButton(QStringLiteral("ボタンの削除(&E)"), page);
    middle->addWidget(up);
    middle->addWidget(down);
    middle->addWidget(take);
    layout->addLayout(middle);

    auto *right = new QVBoxLayout;
    auto *availableLabel = new QLabel(QStringLiteral("コマンド(&C):"), page);
    right->addWidget(availableLabel);
    available_ = new QListWidget(page);
    availableLabel->setBuddy(available_);
    for (const auto &[id, text] : commands_)
        AddCommandItem(available_, id, text);
    right->addWidget(available_);
    auto *add = new QPushButton(QStringLiteral("追加(&A)"), page);
    right->addWidget(add);
    layout->addLayout(right);

    // Every change of the chosen toolbar refills the button list for it, including the row changes
    // that FillToolbars makes.
    connect(toolbars_, &QListWidget::currentRowChanged, this, &CCustomizeDlg::FillButtons);
    connect(create, &QPushButton::clicked, this, [this] {
        // A null toolbar means none was made, and nothing changes. FillToolbars selects row 0, so
        // the loop then selects the new toolbar again by its id.
        if (UserToolbars::Toolbar *toolbar = result_.Create()) {
            const int id = toolbar->id;
            FillToolbars();
            for (int i = 0; i < toolbars_->count(); ++i)
                if (toolbars_->item(i)->data(Qt::UserRole).toInt() == id)
                    toolbars_->setCurrentRow(i);
        }
    });
    connect(rename, &QPushButton::clicked, this, [this] {
        UserToolbars::Toolbar *toolbar = ChosenToolbar();
        if (!toolbar)
            return;
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("ツールバー名"), QStringLiteral("ツールバー名(&N):"),
                                                   QLineEdit::Normal, toolbar->name, &ok).trimmed();
        // A cancelled dialog, or a name that is blank after trimming, keeps the old name. The row
        // is saved first because FillToolbars moves the selection back to row 0.
        if (ok && !name.isEmpty()) {
            toolbar->name = name;
            const int row = toolbars_->currentRow();
            FillToolbars();
            toolbars_->setCurrentRow(row);
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (UserToolbars::Toolbar *toolbar = ChosenToolbar()) {
            // After the refill the first remaining toolbar, if there is one, is chosen.
            result_.Remove(toolbar->id);
            FillToolbars();
        }
    });
    connect(add, &QPushButton::clicked, this, [this] {
        UserToolbars::Toolbar *toolbar = ChosenToolbar();
        const int command = ChosenCommand(available_);
        // ChosenCommand gives 0 when no command is selected. Otherwise the command joins the end
        // of the toolbar, and its new button row is selected.
        if (!toolbar || command <= 0)
            return;
        toolbar->commands.push_back(command);
        FillButtons();
        buttons_->setCurrentRow(buttons_->count() - 1);
    });
    connect(take, &QPushButton::clicked, this, [this] {
        UserToolbars::Toolbar *toolbar = ChosenToolbar();
        const int row = buttons_->currentRow();
        // FillButtons adds one row per command in order, so the button rows match the toolbar's
        // commands index for index. The row is therefore also the index to erase.
        if (!toolbar || row < 0 || row >= int(toolbar->commands.size()))
            return;
        toolbar->commands.erase(toolbar->commands.begin() + row);
        FillButtons();
    });
    connect(up, &QPushButton::clicked, this, [this] { MoveButton(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveButton(+1); });
    return page;
}

QWidget *CCustomizeDlg::BuildKeyboardPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *commandsLabel = new QLabel(QStringLiteral("コマンド(&C):"), page);
    layout->addWidget(commandsLabel);
    keyCommands_ = new QListWidget(page);
    commandsLabel->setBuddy(keyCommands_);
    keyCommands_->setObjectName(QStringLiteral("KeyCommands"));
    for (const auto &[id, text] : commands_)
        AddCommandItem(keyCommands_, id, text);
    layout->addWidget(keyCommands_);
    current_ = new QLabel(page);
    layout->addWidget(current_);
    auto *keysLabel = new QLabel(QStringLiteral("新しいショートカット キー(&N):"), page);
    layout->addWidget(keysLabel);
    keys_ = new QKeySequenceEdit(page);
    keys_->setObjectName(QStringLiteral("Keys"));
    keysLabel->setBuddy(keys_);
    layout->addWidget(keys_);
    auto *row = new QHBoxLayout;
    auto *assign = new QPushButton(QStringLiteral("割り当て(&A)"), page);
    assign->setObjectName(QStringLiteral("Assign"));
    auto *reset = new QPushButton(QStringLiteral("元に戻す(&R)"), page);
    row->addWidget(assign);
    row->addWidget(reset);
    row->addStretch(1);
    layout->addLayout(row);
    notice_ = new QLabel(page);
    notice_->setWordWrap(true);
    layout->addWidget(notice_);
    // Clearing the notice and the half-typed keys stops a report about one command from showing
    // under another.
    connect(keyCommands_, &QListWidget::currentRowChanged, this, [this] {
        notice_->clear();
        keys_->clear();
        ShowKeysOfChosen();
    });
    connect(assign, &QPushButton::clicked, this, [this] {
        // An empty sequence does nothing. The keys are passed as portable text, which is the form
        // of the defaults and of KeysOf.
        if (!keys_->keySequence().isEmpty())
            AssignKeys(keys_->keySequence().toString(QKeySequence::PortableText));
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        // Empty keys give the command back its own keys.
        AssignKeys(QString());
        keys_->clear();
    });
    return page;
}

void CCustomizeDlg::ShowKeysOfChosen()
{
    // Keys are kept as portable text and shown in the desktop's native form. A command without
    // keys shows "なし".
    const QString keys = result_.KeysOf(ChosenCommand(keyCommands_), defaults_);
    current_->setText(QStringLiteral("現在のキー: %1")
                          .arg(keys.isEmpty() ? QStringLiteral("なし")
                                              : QKeySequence(keys, QKeySequence::PortableText).toString(QKeySequence::NativeText)));
}

void CCustomizeDlg::AssignKeys(const QString &keys)
{
    const int command = ChosenCommand(keyCommands_);
    if (command <= 0)
        return;
    // lost holds the ids of the commands that had to give the keys up. The keys are read back
    // afterwards because on a reset the argument is empty, and the keys given are then the
    // command's own.
    const std::vector<int> lost = result_.AssignShortcut(command, keys, defaults_);
    ShowKeysOfChosen();
    const QString given = result_.KeysOf(command, defaults_);
    if (lost.empty()) {
        notice_->clear();
        return;
    }
    // One key works for one command only: the maker learns which command gave it up.
    QStringList names;
    for (int id : lost) {
        const auto it = commands_.find(id);
        // An id that is missing from commands_ is named by its number.
        names.append(QStringLiteral("「%1」").arg(Plain(it == commands_.end() ? QString::number(id) : it->second)));
    }
    // If Ctrl+N is taken from 新規作成(&N)..., the label names that command as 「新規作成...」. The chosen
    // command came from keyCommands_, which is filled from commands_, so commands_[command] finds
    // its text.
    notice_->setText(QStringLiteral("%1 は%2から外して「%3」に割り当てました。")
                         .arg(QKeySequence(given, QKeySequence::PortableText).toString(QKeySequence::NativeText),
                              names.join(QStringLiteral("、")), Plain(commands_[command])));
}

QString CCustomizeDlg::Notice() const
{
    return notice_->text();
}

void CCustomizeDlg::FillToolbars()
{
    // Selecting row 0 refills the buttons through currentRowChanged. The closing FillButtons still
    // covers a list with no toolbars.
    toolbars_->clear();
    for (const UserToolbars::Toolbar &toolbar : result_.Toolbars()) {
        auto *item = new QListWidgetItem(toolbar.name, toolbars_);
        item->setData(Qt::UserRole, toolbar.id);
    }
    if (toolbars_->count() > 0)
        toolbars_->setCurrentRow(0);
    FillButtons();
}

UserToolbars::Toolbar *CCustomizeDlg::ChosenToolbar()
{
    QListWidgetItem *item = toolbars_->currentItem();
    // The toolbar is found by the id stored in the item, not by its row. The result is null when
    // no toolbar is selected or when result_ no longer has that id.
    return item ? result_.Find(item->data(Qt::UserRole).toInt()) : nullptr;
}

void CCustomizeDlg::FillButtons()
{
    buttons_->clear();
    if (UserToolbars::Toolbar *toolbar = ChosenToolbar())
        for (int command : toolbar->commands) {
            const auto it = commands_.find(command);
            // A command that is missing from commands_ is listed by its number.
            AddCommandItem(buttons_, command, it == commands_.end() ? QString::number(command) : it->second);
        }
}

void CCustomizeDlg::MoveButton(int step)
{
    UserToolbars::Toolbar *toolbar = ChosenToolbar();
    const int row = buttons_->currentRow();
    // step is -1 for up and +1 for down. Up from row 0 gives -1, and down from the last row gives
    // the size, so both return without a change.
    const int to = row + step;
    if (!toolbar || row < 0 || to < 0 || to >= int(toolbar->commands.size()))
        return;
    std::swap(toolbar->commands[size_t(row)], toolbar->commands[size_t(to)]);
    FillButtons();
    // The refill drops the selection, so the moved button is selected again at its new row.
    buttons_->setCurrentRow(to);
}

int CCustomizeDlg::ChosenCommand(const QListWidget *list) const
{
    const QListWidgetItem *item = list->currentItem();
    // 0 means nothing is selected, and callers treat any id of 0 or less as no command.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}
