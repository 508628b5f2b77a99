#include "browser/CSimpleBrowserDlg.h"

#include "browser/CSimpleBrowserPage.h"
#include "platform/ControlIds.h"
#include "platform/Trace.h"
#include "tools/BrowserAddress.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kMinWidth = 160;
constexpr int kMinHeight = 120;
constexpr int kMaxWidth = 1280;
constexpr int kMaxHeight = 1024;

constexpr int kMargin = 5;
constexpr int kControlHeight = 22;
constexpr int kPageTop = 32;

} // namespace

CSimpleBrowserDlg::CSimpleBrowserDlg(QWidget *parent, const QString &manualFolder)
    : QDialog(parent)
    , manualFolder_(manualFolder)
{
    setWindowTitle(QStringLiteral("Simple Browser"));
    setModal(false);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumSize(kMaxWidth, kMaxHeight);

    addressEdit_ = new QLineEdit(this);
    goButton_ = new QPushButton(QStringLiteral("移動"), this);
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    browser_ = new QWebEngineView(this);
    auto *page = new CSimpleBrowserPage(manualFolder_, browser_);
    browser_->setPage(page);
    ControlIds::Assign(addressEdit_, IDC_EDIT_ADDRESS);
    ControlIds::Assign(goButton_, IDC_BUTTON_GO);
    ControlIds::Assign(closeButton_, IDCLOSE_BUTTON);
    ControlIds::Assign(browser_, IDC_EXPLORER);

    // Enter in the address field goes there; it must not close the window as a dialog's
    // default button would.
    goButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);
    connect(addressEdit_, &QLineEdit::returnPressed, this, &CSimpleBrowserDlg::OnGo);
    connect(goButton_, &QPushButton::clicked, this, &CSimpleBrowserDlg::OnGo);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    // Queued: the engine asks the page in the middle of its own work, where no message box
    // may wait for the learner.
    connect(page, &CSimpleBrowserPage::LocalFileRefused, this,
            [this](const QUrl &url) { RefuseAddress(url.toDisplayString(QUrl::PreferLocalFile)); },
            Qt::QueuedConnection);
    // The engine's own menu of the page is English and offers to save the page or show
    // its source, which lead nowhere here: the page has a short menu of its own.
    browser_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(browser_, &QWidget::customContextMenuRequested, this, &CSimpleBrowserDlg::ShowPageMenu);

    resize(kDefaultWidth, kDefaultHeight);
}

QString CSimpleBrowserDlg::Address() const
{
    return addressEdit_->text();
}

void CSimpleBrowserDlg::SetAddress(const QString &address)
{
    addressEdit_->setText(address);
}

void CSimpleBrowserDlg::OnGo()
{
    const QString address = Address();
    if (address.trimmed().isEmpty())
        return;
    const QUrl url = BrowserAddress::FromText(address, manualFolder_);
    if (!url.isValid()) {
        RefuseAddress(address);
        return;
    }
    navigated_ = true;
    browser_->setUrl(url);
}

void CSimpleBrowserDlg::RefuseAddress(const QString &address)
{
    QMessageBox::warning(this, QStringLiteral("ZEL7"),
                         QStringLiteral("表示できるのは Web ページ（http:// または https:// のアドレス）と"
                                        "このプログラムのヘルプだけです。\n%1")
                             .arg(address));
}

void CSimpleBrowserDlg::ShowPageMenu(const QPoint &place)
{
    QWebEnginePage *page = browser_->page();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(page->action(QWebEnginePage::Back));
    menu->addAction(page->action(QWebEnginePage::Forward));
    menu->addAction(page->action(QWebEnginePage::Reload));
    menu->addSeparator();
    menu->addAction(page->action(QWebEnginePage::Copy));
    menu->addAction(page->action(QWebEnginePage::SelectAll));
    menu->popup(browser_->mapToGlobal(place));
}

void CSimpleBrowserDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        PlaceAtInitialRect();
    }
    if (!navigated_ && !Address().isEmpty())
        OnGo();
}

void CSimpleBrowserDlg::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    StoreCurrentRect();
}

void CSimpleBrowserDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOutControls();
    StoreCurrentRect();
}

// A rectangle with a place and no usable size opens at the default size there; one
// without a place leaves the place to the window system.
void CSimpleBrowserDlg::PlaceAtInitialRect()
{
    const WindowRect &r = initialRect_;
    if (r.left < 0 || r.top < 0) {
        resize(kDefaultWidth, kDefaultHeight);
        return;
    }
    if (r.right <= 0 || r.bottom <= 0) {
        move(r.left, r.top);
        resize(kDefaultWidth, kDefaultHeight);
        return;
    }
    TracePrintf(" Set new dlg pos : %d, %d, %d, %d\n", r.left, r.top, r.right, r.bottom);
    move(r.left, r.top);
    resize(r.right - r.left, r.bottom - r.top);
}

void CSimpleBrowserDlg::LayOutControls()
{
    const int cx = width();
    const int cy = height();
    addressEdit_->setGeometry(kMargin, kMargin, cx - 150, kControlHeight);
    goButton_->setGeometry(cx - 135, kMargin, 50, kControlHeight);
    closeButton_->setGeometry(cx - 75, kMargin, 70, kControlHeight);
    browser_->setGeometry(0, kPageTop, cx, cy - kPageTop);
}

// The place of the frame and the size of the inside, as the window is placed, so that a
// window made from the stored rectangle stands exactly where this one stood.
void CSimpleBrowserDlg::StoreCurrentRect()
{
    const QPoint place = pos();
    currentRect_ = WindowRect{place.x(), place.y(), place.x() + width(), place.y() + height()};
    emit CurrentRectChanged();
}
