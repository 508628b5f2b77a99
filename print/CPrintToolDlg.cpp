/*
 * Builds the card tool window: a menu and a row of buttons, all disabled except the exit command,
 * around a card-setting page that edits card_. The card template is read from the folder's default
 * file before the page is built, and is written there from the built-in one when the file is
 * absent. Closing in any way, the exit command included since reject ends in done, writes it back
 * through the page's file lookup. PlaceControls stacks menu, page and buttons from top to bottom
 * and runs again on each resize.
 */
#include "print/CPrintToolDlg.h"

#include "print/CPrintpageCardSetting.h"
#include "print/PrintSetReader.h"
#include "print/TemplateFiles.h"

#include "platform/ControlIds.h"

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kEdge = 10;
constexpr int kButtonLeft = 30;
constexpr int kButtonGap = 30;
const QString kCaption = QStringLiteral("ZEL7");

} // namespace

CPrintToolDlg::CPrintToolDlg(PrintSet set, PrintFolders folders, PhonemeSymbolTable symbols,
                             PronounceDictionary *dictionary, QWidget *parent)
    : QDialog(parent)
    , questions_(std::move(set))
    , folders_(std::move(folders))
    , symbols_(std::move(symbols))
    , items_(dictionary, &symbols_)
{
    setWindowTitle(QStringLiteral("印刷ツール"));
    setMinimumSize(750, 550);
    setMaximumSize(1200, 1000);

    auto *bar = new QMenuBar(this);
    menuBar_ = bar;
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    // Menu commands carry their ids as action data but start disabled, with no handler connected;
    // only exit does anything.
    const std::pair<int, const char *> idle[] = {
        {kMenuPrint, "印刷実行(&P)..."}, {kMenuPageSetup, "ページ設定(&S)..."},
        {kMenuPreview, "プレビュー(&P)"}, {kMenuCardSetting, "カード設定(&C)"},
    };
    for (const auto &[id, text] : idle) {
        QAction *action = file->addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setEnabled(false);
    }
    file->addSeparator();
    QAction *exit = file->addAction(QStringLiteral("終了(&E)"));
    exit->setData(int(kMenuExit));
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    const std::pair<int, const char *> buttons[] = {
        {kCardSetting, "カード設定(&C)"}, {kPreview, "プレビュー(&P)"}, {kPrint, "印刷実行(&X)"},
        {kPageSetup, "ページ設定(&S)"},
    };
    for (const auto &[id, text] : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(text), this);
        ControlIds::Assign(button, id);
        button->setAutoDefault(false);
        button->setEnabled(false);
        // Each button is at least 120×28 and grows to its size hint; PlaceControls takes the row
        // height from the first button.
        button->resize(button->sizeHint().expandedTo(QSize(120, 28)));
        buttons_.push_back(button);
    }
    // The card-setting button is shown checked as the active view, though it stays disabled like
    // the others.
    buttons_.front()->setCheckable(true);
    buttons_.front()->setChecked(true);

    LoadTemplate();
    // LoadTemplate runs first so the page is built with card_ already holding the loaded or
    // built-in template.
    page_ = new CPrintpageCardSetting(&card_, folders_.cardTemplates, questions_.Qids(), questions_, items_, this);
    // Starts at 820×600, shrunk to the screen's free area, then raised back to the minimum: an
    // 800×500 area gives 800×550.
    resize(QSize(820, 600).boundedTo(screen()->availableGeometry().size()).expandedTo(minimumSize()));
    PlaceControls();
}

void CPrintToolDlg::OpenForSet(const QString &databasePath, int sid, PrintFolders folders, PhonemeSymbolTable symbols,
                               PronounceDictionary *dictionary, QWidget *owner, int patienceMsec)
{
    std::optional<PrintSet> set = PrintSetReader::Read(databasePath, sid, owner, patienceMsec);
    if (!set)
        return;
    CPrintToolDlg dialog(std::move(*set), std::move(folders), std::move(symbols), dictionary, owner);
    dialog.exec();
}

void CPrintToolDlg::LoadTemplate()
{
    // Starting from the built-in template means a missing file leaves the defaults in card_; those
    // are then written out to seed the folder, and a failed write only warns.
    card_ = CardTemplate::BuiltIn();
    const QString path = QDir(folders_.cardTemplates).filePath(TemplateFiles::DefaultFileName());
    if (!QFileInfo::exists(path)) {
        if (!card_.Save(path))
            QMessageBox::warning(this, kCaption,
                                 QStringLiteral("カードテンプレート %1 を書き込めませんでした。").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!card_.Load(path)) {
        card_ = CardTemplate::BuiltIn();
        QMessageBox::warning(this, kCaption,
                             QStringLiteral("カードテンプレート %1 を読み込めませんでした。既定の設定を表示します。")
                                 .arg(QDir::toNativeSeparators(path)));
    }
}

void CPrintToolDlg::done(int result)
{
    // The page call comes before the lookup by card_.name and the save, so both see the state
    // after it; an empty path saves nothing, and a failed save warns but the dialog still closes.
    page_->LoadPrintTemplete(false);
    const QString path = page_->FileOf(card_.name);
    if (!path.isEmpty() && !card_.Save(path))
        QMessageBox::warning(this, kCaption,
                             QStringLiteral("カードテンプレート %1 を書き込めませんでした。").arg(QDir::toNativeSeparators(path)));
    QDialog::done(result);
}

void CPrintToolDlg::PlaceControls()
{
    // Worked through: a height of 600 with 28-pixel buttons puts the row at y=562, and with a
    // 24-pixel menu the page spans y=24 to 552, 528 pixels tall. page_ is null until the
    // constructor creates it, so an earlier placement skips it.
    const int buttonHeight = buttons_.front()->height();
    const int buttonTop = height() - kEdge - buttonHeight;
    int x = kButtonLeft;
    for (QPushButton *button : buttons_) {
        button->move(x, buttonTop);
        x += button->width() + kButtonGap;
    }
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    if (page_)
        page_->setGeometry(0, menuHeight, width(), buttonTop - kEdge - menuHeight);
}

void CPrintToolDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PlaceControls();
}
