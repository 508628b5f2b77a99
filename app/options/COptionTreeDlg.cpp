/*
 * Builds the options dialog: ten COptionPage widgets in a stacked widget inside a scroll area, a
 * tree whose items carry page ids in Qt::UserRole, a banner showing the current item's text, and a
 * row of buttons. Opening fills every page from the options through an OptionForm; OK reads every
 * page back, validates, stores into the live options and system settings, then saves them, the
 * learner's option file and the web dictionary list. An option file imported through the advanced
 * menu is held in imported_ and serves as the base for filling, defaults and export until OK hands
 * it to the live options. ShowPage is the path every page switch takes: it records the last page,
 * syncs the tree item and sets the banner.
 */
#include "app/options/COptionTreeDlg.h"

#include "platform/Trace.h"
#include "tools/HelpViewer.h"
#include "app/options/COptionPage.h"
#include "app/options/COptionpageExternal.h"
#include "app/options/COptionpageFile.h"
#include "app/options/COptionpageGeneral.h"
#include "app/options/COptionpageReply.h"
#include "app/options/COptionpageReplyCard.h"
#include "app/options/COptionpageReplyInput.h"
#include "app/options/COptionpageReplySelect.h"
#include "app/options/COptionpageSkin.h"
#include "app/options/COptionpageVoice.h"
#include "app/options/COptionpageWebdic.h"
#include "app/options/OptionDialogServices.h"
#include "app/options/OptionExchange.h"
#include "app/options/OptionPageIds.h"
#include "platform/ControlIds.h"
#include "platform/FileDialogs.h"
#include "platform/FileUtils.h"
#include "platform/FontSubstitution.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "tools/WebDictList.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Warnings shown by accept, one for each kind of save that can fail; a failure is reported but the
// dialog still closes.
const QString COptionTreeDlg::kOptionFileSaveFailed = QStringLiteral("ユーザオプションファイルの保存に失敗しました。");
const QString COptionTreeDlg::kRegistrySaveFailed = QStringLiteral("レジストリの保存に失敗しました。");
const QString COptionTreeDlg::kWebDictSaveFailed = QStringLiteral("Web辞書設定ファイルの保存に失敗しました。");

namespace {

namespace P = OptionPage;

// Title of every message box this dialog shows.
const QString kAppTitle = QStringLiteral("ZEL7");
// Minimum width FitToPages asks for, still capped by the screen's available size.
constexpr int kPreferredWidth = 760;

QList<FileFilter> OptionFileFilters()
{
    // Option files first, then the catch-all filter from AllFilesFilter.
    return {{QStringLiteral("オプション設定ファイル (*.ini)"), QStringLiteral("*.ini")}, AllFilesFilter()};
}

} // namespace

COptionTreeDlg::COptionTreeDlg(OptionDialogServices &services, QWidget *parent)
    : QDialog(parent)
    , services_(services)
    , tree_(new QTreeWidget(this))
    , stack_(new QStackedWidget)
{
    setWindowTitle(QStringLiteral("オプション設定"));
    // The tree, banner and buttons get ids so they can be found through ControlIds like the pages'
    // controls.
    ControlIds::Assign(tree_, kTreeId);

    auto *banner = new QLabel(this);
    banner_ = banner;
    ControlIds::Assign(banner, kBannerId);
    banner->setFixedHeight(20);
    banner->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 black, "
                                         "stop:1 white); color: #e0e0e0; padding-left: 5px;"));
    QFont bannerFont(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    bannerFont.setPixelSize(12);
    banner->setFont(bannerFont);

    auto *scroll = new QScrollArea(this);
    // setWidget gives the scroll area ownership of stack_, which was created without a parent.
    scroll->setWidget(stack_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    // Pages come before the tree and both before ShowPage below, since Page() and the tree item
    // search rely on them.
    BuildPages();
    BuildTree();

    auto *right = new QVBoxLayout;
    right->addWidget(banner);
    right->addWidget(scroll, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(tree_);
    body->addLayout(right, 1);

    // autoDefault is off on every button so that focusing one does not take Enter away from OK,
    // the only default button.
    auto button = [this](int id, const QString &text) {
        auto *push = new QPushButton(text, this);
        ControlIds::Assign(push, id);
        push->setAutoDefault(false);
        return push;
    };
    QPushButton *advanced = button(kAdvancedId, QStringLiteral("高度な設定(&S)"));
    QPushButton *restore = button(kRestoreId, QStringLiteral("標準に戻す(&D)"));
    QPushButton *help = button(kHelpId, QStringLiteral("ヘルプ(&H)"));
    QPushButton *ok = button(1, QStringLiteral("&OK"));
    QPushButton *cancel = button(2, QStringLiteral("キャンセル(&C)"));
    ok->setDefault(true);
    connect(advanced, &QPushButton::clicked, this, &COptionTreeDlg::OnAdvanced);
    connect(restore, &QPushButton::clicked, this, &COptionTreeDlg::OnRestoreDefaults);
    // F1 opens the manual at this dialog's page, as the help button does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help, &QPushButton::click);
    // A help callback in the services takes precedence; without one HelpViewer opens the same
    // page.
    connect(help, &QPushButton::clicked, this, [this] {
        if (services_.openHelp)
            services_.openHelp(QStringLiteral("option.html"));
        else
            HelpViewer::Open(QStringLiteral("option.html"));
    });
    connect(ok, &QPushButton::clicked, this, &COptionTreeDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &COptionTreeDlg::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("操作の対象："), this));
    buttons->addWidget(advanced);
    buttons->addStretch();
    for (QPushButton *push : {restore, help, ok, cancel})
        buttons->addWidget(push);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // The page shown last is shown again; an id of no page shows the general page.
    const int stored = services_.options[UserOption::LastOptionSelectedTabId].Value();
    Trace(QStringLiteral("page idd in memory : %1\n").arg(stored));
    // ShowPage also writes the shown id back into LastOptionSelectedTabId, so an unknown stored id
    // is replaced by the general page's id.
    ShowPage(Page(stored) ? stored : P::kGeneral);

    // Every page is filled first, then the skin list and web dictionary rows are loaded, and only
    // then each page's OnOpened runs, once all pages hold their values.
    ExchangeOptions(false);
    // Nothing is imported yet, so the skin list comes from the live options' skin path.
    skinPage_->ListSkins(services_.options[UserOption::Skin7Path].Value());
    webdicPage_->LoadRows();
    for (COptionPage *page : pages_)
        page->OnOpened();
    // Sizing runs last so the pages' size hints include their filled content.
    FitToPages(scroll);
    tree_->setFocus();
}

void COptionTreeDlg::FitToPages(QScrollArea *scroll)
{
    // The largest page is shown whole when the screen has room for it, else it scrolls.
    const QSize room = screen()->availableGeometry().size() - QSize(tree_->width() + 60, 110);
    // The vertical scroll bar's width is added so that the bar, when it appears, does not cover
    // the page.
    const QSize pages = stack_->minimumSizeHint() + QSize(scroll->verticalScrollBar()->sizeHint().width(), 0);
    // boundedTo takes the smaller value in each dimension: a 900×1200 page in 1700×930 of room
    // gets 900×930 and scrolls vertically.
    scroll->setMinimumSize(pages.boundedTo(room));
    // Wide enough for the paths of the file page where the screen allows.
    resize(sizeHint().expandedTo(QSize(kPreferredWidth, 0)).boundedTo(screen()->availableGeometry().size()));
}

COptionTreeDlg::~COptionTreeDlg() = default;

void COptionTreeDlg::BuildPages()
{
    // The stack holds the pages in this vector's order; Page() searches the vector linearly by
    // PageId.
    pages_ = {new COptionpageGeneral(services_, stack_), new COptionpageReply(services_, stack_),
              new COptionpageReplyInput(services_, stack_), new COptionpageReplySelect(services_, stack_),
              new COptionpageReplyCard(services_, stack_), new COptionpageVoice(services_, stack_),
              new COptionpageExternal(services_, stack_), new COptionpageFile(services_, stack_)};
    skinPage_ = new COptionpageSkin(services_, stack_);
    webdicPage_ = new COptionpageWebdic(services_, stack_);
    // The skin and web dictionary pages are also kept as typed pointers for calls only they have:
    // ListSkins, LoadRows, SaveSkinUserVars and Rows.
    pages_.push_back(skinPage_);
    pages_.push_back(webdicPage_);
    for (COptionPage *page : pages_)
        stack_->addWidget(page);
}

void COptionTreeDlg::BuildTree()
{
    tree_->setHeaderHidden(true);
    // FitToPages relies on this fixed width when computing the room left for the pages.
    tree_->setFixedWidth(160);
    // Each item keeps its page id in column 0's UserRole; ShowPage and the change handler match on
    // it.
    auto item = [](QTreeWidgetItem *item, const QString &text, int page) {
        item->setText(0, text);
        item->setData(0, Qt::UserRole, page);
        return item;
    };
    item(new QTreeWidgetItem(tree_), QStringLiteral("全般"), P::kGeneral);
    // The 学習 item shows the reply page itself, and its children show the study sub-pages.
    QTreeWidgetItem *study = item(new QTreeWidgetItem(tree_), QStringLiteral("学習"), P::kReply);
    item(new QTreeWidgetItem(study), QStringLiteral("タイピングモード"), P::kReplyInput);
    item(new QTreeWidgetItem(study), QStringLiteral("４択モード"), P::kReplySelect);
    item(new QTreeWidgetItem(study), QStringLiteral("カードモード"), P::kReplyCard);
    item(new QTreeWidgetItem(study), QStringLiteral("画面デザイン"), P::kSkin);
    item(new QTreeWidgetItem(study), QStringLiteral("音声再生"), P::kVoice);
    item(new QTreeWidgetItem(study), QStringLiteral("外部連携"), P::kExternal);
    item(new QTreeWidgetItem(tree_), QStringLiteral("Web辞書検索"), P::kWebdic);
    item(new QTreeWidgetItem(tree_), QStringLiteral("ファイル"), P::kFile);
    study->setExpanded(true);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // current is null when the tree loses its current item; nothing is shown then.
        if (!current)
            return;
        const int page = current->data(0, Qt::UserRole).toInt();
        Trace(QStringLiteral("memory page idd : %1\n").arg(page));
        ShowPage(page);
    });
}

COptionPage *COptionTreeDlg::Page(int pageId) const
{
    for (COptionPage *page : pages_) {
        if (page->PageId() == pageId)
            return page;
    }
    // Null for an id of no page; the constructor and ShowPage rely on that.
    return nullptr;
}

int COptionTreeDlg::CurrentPageId() const
{
    const auto *page = qobject_cast<COptionPage *>(stack_->currentWidget());
    // 0 when the stack shows no COptionPage.
    return page ? page->PageId() : 0;
}

void COptionTreeDlg::ShowPage(int pageId)
{
    COptionPage *page = Page(pageId);
    // An unknown id changes nothing, not even the recorded last page.
    if (!page)
        return;
    stack_->setCurrentWidget(page);
    // Recorded in the live options on each switch, whether or not the dialog later ends with OK.
    services_.options[UserOption::LastOptionSelectedTabId].Set(pageId);
    // The loop does not stop at the first match, so with duplicate ids the banner takes the text
    // of the last matching item.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() != pageId)
            continue;
        // setCurrentItem emits currentItemChanged, whose handler calls ShowPage again; this guard
        // makes that second call leave the tree alone and ends the round.
        if (tree_->currentItem() != *it)
            tree_->setCurrentItem(*it);
        qobject_cast<QLabel *>(banner_)->setText((*it)->text(0));
    }
}

CUserOptions &COptionTreeDlg::BaseOptions() const
{
    // The imported set when one is pending, else the live options.
    return imported_.options ? *imported_.options : services_.options;
}

bool COptionTreeDlg::ExchangeOptions(bool toOptions)
{
    OptionForm form;
    if (!toOptions) {
        // Filling takes its values from BaseOptions, so after an import the pages show the
        // imported file.
        OptionExchange::Fill(BaseOptions(), services_.system, form);
        for (COptionPage *page : pages_)
            page->WriteFrom(form);
        return true;
    }
    // All pages read into one form, whose entries are keyed by page id so equal control ids on
    // different pages stay apart.
    for (COptionPage *page : pages_)
        page->ReadInto(form);
    OptionExchange::Failure failure;
    // FileExists is passed in for path checks; on failure the page named by failure is shown, its
    // message appears only if not empty, and nothing is stored.
    if (!OptionExchange::Validate(form, FileExists, failure)) {
        ShowPage(failure.page);
        if (!failure.message.isEmpty())
            QMessageBox::warning(this, kAppTitle, failure.message);
        return false;
    }
    // An option file read in this dialog becomes the options in force only now.
    if (imported_.options) {
        // The imported set is handed to the live options through CopyAll before Store, and
        // imported_ is reset so BaseOptions falls back to the live options.
        imported_.options->CopyAll(services_.options);
        imported_ = ImportedOptions();
    }
    OptionExchange::Store(form, services_.options, services_.system);
    // The background color is pushed to the host after storing so it shows the stored value.
    ApplyBackground(services_.options[UserOption::BackgroundColor].Value());
    return true;
}

void COptionTreeDlg::accept()
{
    // Skin user variables are saved before the exchange, so they are saved even when validation
    // fails and the dialog stays open.
    skinPage_->SaveSkinUserVars();
    if (!ExchangeOptions(true)) {
        // The dialog stays open and nothing is saved.
        QMessageBox::warning(this, kAppTitle, OptionExchange::kNotUpdatedMessage);
        return;
    }
    // Both saves are attempted before the check, so a failure of one does not skip the other;
    // either failure gives the same message.
    const bool optionsSaved = services_.options.Save();
    const bool settingsSaved = services_.system.Save();
    if (!optionsSaved || !settingsSaved)
        QMessageBox::warning(this, kAppTitle, kRegistrySaveFailed);
    // The learner's option file is written only when its path is not empty.
    if (!services_.learnerOptionFile.isEmpty()
        && !OptionFileMenu::Export(services_.learnerOptionFile, services_.options, services_.system))
        QMessageBox::warning(this, kAppTitle, kOptionFileSaveFailed);
    // Rows go into the services' web dictionary list, which is saved to the path held in the
    // system settings.
    webdicPage_->Rows().Store(services_.webDicts);
    if (!services_.webDicts.SaveWebDictList(services_.system[SystemSetting::WebdicInifilePath].Value()))
        QMessageBox::warning(this, kAppTitle, kWebDictSaveFailed);
    QDialog::accept();
}

void COptionTreeDlg::reject()
{
    // Pushes the live options' background color to the host again, so what the host shows matches
    // the options that Cancel keeps.
    ApplyBackground(services_.options[UserOption::BackgroundColor].Value());
    QDialog::reject();
}

void COptionTreeDlg::ApplyBackground(int colorRef)
{
    if (services_.setBackground)
        services_.setBackground(colorRef);
    update();
}

void COptionTreeDlg::OnRestoreDefaults()
{
    OptionForm form;
    // The current controls are read first so RestoreDefaults works on a full form; the restored
    // values reach the options only through OK.
    for (COptionPage *page : pages_)
        page->ReadInto(form);
    OptionExchange::RestoreDefaults(BaseOptions(), services_.system, form);
    for (COptionPage *page : pages_)
        page->WriteFrom(form);
}

QMenu *COptionTreeDlg::BuildOptionFileMenu()
{
    auto *menu = new QMenu(this);
    auto add = [this](QMenu *to, int command, const QString &text) {
        QAction *action = to->addAction(text);
        action->setData(command);
        // Each action carries its command as data and runs RunOptionFileCommand with it when
        // triggered.
        connect(action, &QAction::triggered, this, [this, command] { RunOptionFileCommand(command); });
    };
    add(menu, kOpenFileCommand, QStringLiteral("ファイルから開く(&O)..."));
    add(menu, kSaveAsCommand, QStringLiteral("名前をつけて保存(&S)..."));
    QMenu *load = menu->addMenu(QStringLiteral("読み込み(&L)"));
    QMenu *save = menu->addMenu(QStringLiteral("保存(&S)"));
    // The options folder is scanned again each time the menu is built, so files added since the
    // last opening appear.
    fileMenu_.Scan(services_.system[SystemSetting::RegistryInifileFolderPath].Value());
    for (const OptionFileMenu::Item &item : fileMenu_.LoadItems())
        add(load, item.command, item.text);
    for (const OptionFileMenu::Item &item : fileMenu_.SaveItems())
        add(save, item.command, item.text);
    // The load and save submenus are disabled when the scan found no files.
    load->setEnabled(fileMenu_.FileCount() > 0);
    save->setEnabled(fileMenu_.FileCount() > 0);
    return menu;
}

void COptionTreeDlg::OnAdvanced()
{
    QMenu *menu = BuildOptionFileMenu();
    // exec blocks until an action is chosen or the menu is dismissed; deleteLater then frees the
    // menu built for this one use.
    menu->exec(QCursor::pos());
    menu->deleteLater();
}

void COptionTreeDlg::RunOptionFileCommand(int command)
{
    if (command == kOpenFileCommand) {
        ChooseAndImport();
        return;
    }
    if (command == kSaveAsCommand) {
        ChooseAndExport();
        return;
    }
    // Other commands are looked up among the entries of the last scan; an unknown command does
    // nothing.
    const std::optional<OptionFileMenu::Entry> entry = fileMenu_.EntryOf(command);
    if (!entry)
        return;
    const bool load = entry->kind == OptionFileMenu::Kind::Load;
    const QString question = (load ? OptionFileMenu::kLoadQuestion : OptionFileMenu::kSaveQuestion).arg(entry->path);
    if (QMessageBox::question(this, kAppTitle, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (load)
        ImportFile(entry->path);
    else
        ExportFile(entry->path);
}

void COptionTreeDlg::ChooseAndImport()
{
    // The dialog starts at default.ini in the options folder; the final argument is true here and
    // false in ChooseAndExport, which differs otherwise only in its title.
    const QString start = services_.system[SystemSetting::RegistryInifileFolderPath].Value() + QStringLiteral("/default.ini");
    QString chosen;
    if (SelectFileDialog(this, start, chosen, QStringLiteral("*.ini"), QStringLiteral("ファイルを選択してください"),
                         OptionFileFilters(), true))
        ImportFile(chosen);
}

void COptionTreeDlg::ChooseAndExport()
{
    const QString start = services_.system[SystemSetting::RegistryInifileFolderPath].Value() + QStringLiteral("/default.ini");
    QString chosen;
    if (SelectFileDialog(this, start, chosen, QStringLiteral("*.ini"), QStringLiteral("ファイル名を指定してください"),
                         OptionFileFilters(), false))
        ExportFile(chosen);
}

bool COptionTreeDlg::ImportFile(const QString &path)
{
    // Import fills imported_; any result other than Imported gives a message naming the result and
    // path and leaves the pages untouched.
    const OptionFileMenu::ImportResult result = OptionFileMenu::Import(path, services_.system, imported_);
    if (result != OptionFileMenu::ImportResult::Imported) {
        QMessageBox::warning(this, kAppTitle, OptionFileMenu::ImportFailureMessage(result, path));
        return false;
    }
    // The pages are refilled from BaseOptions, now the imported set, and the skin list follows the
    // imported skin path.
    ExchangeOptions(false);
    skinPage_->ListSkins(BaseOptions()[UserOption::Skin7Path].Value());
    return true;
}

bool COptionTreeDlg::ExportFile(const QString &path)
{
    // Writes BaseOptions, which is the imported set when one is pending, not the values currently
    // in the controls.
    if (OptionFileMenu::Export(path, BaseOptions(), services_.system))
        return true;
    QMessageBox::warning(this, kAppTitle, OptionFileMenu::ExportFailureMessage(path));
    return false;
}
