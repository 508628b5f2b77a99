/*
 * Builds the browser tab: an address box and GO button above a web view that is made on the first
 * show or navigation, or above a notice when the view cannot be loaded. Browser() makes that page
 * area once, Layout() places the box, the button and whichever area exists, and OnGo() hands only
 * http or https addresses to the view through its "url" property.
 */
#include "editor/window/CBrowserPage.h"

#include "editor/window/WebViewLoader.h"
#include "platform/ControlIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>

CBrowserPage::CBrowserPage(QWidget *parent)
    : QWidget(parent), address_(new QLineEdit(QStringLiteral("http://"), this)),
      go_(new QPushButton(QStringLiteral("&GO"), this))
{
    ControlIds::Assign(address_, 1102);
    ControlIds::Assign(go_, 1042);
    connect(go_, &QPushButton::clicked, this, &CBrowserPage::OnGo);
    connect(address_, &QLineEdit::returnPressed, this, &CBrowserPage::OnGo);
}

QWidget *CBrowserPage::Browser()
{
    // Either the view or the notice already exists, so loading is tried once only; after a failure
    // this keeps returning nullptr.
    if (browser_ || unavailable_)
        return browser_;
    QString error;
    browser_ = WebViewLoader::Create(this, error);
    if (browser_) {
        ControlIds::Assign(browser_, 1046);
        // The view's own signal, reached by name: this side has no header of the web engine.
        connect(browser_, SIGNAL(loadFinished(bool)), this, SLOT(OnLoadFinished()));
    } else {
        unavailable_ = new QLabel(QStringLiteral("ブラウザを表示できません。\n%1").arg(error), this);
        unavailable_->setWordWrap(true);
        unavailable_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    Layout();
    PageArea()->show();
    return browser_;
}

QWidget *CBrowserPage::PageArea() const
{
    return browser_ ? browser_ : unavailable_;
}

void CBrowserPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Browser();
}

void CBrowserPage::Navigate(const QString &address)
{
    address_->setText(address);
    OnGo();
}

void CBrowserPage::OnGo()
{
    // Only web pages are opened here; a typed file or script address is not followed.
    const QUrl url = QUrl::fromUserInput(address_->text().trimmed());
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    if (QWidget *browser = Browser())
        browser->setProperty("url", url);
}

void CBrowserPage::OnLoadFinished()
{
    // The box shows the address the view ended on, which can differ from the one typed.
    address_->setText(browser_->property("url").toUrl().toString());
}

void CBrowserPage::resizeEvent(QResizeEvent *event)
{
    Layout();
    QWidget::resizeEvent(event);
}

void CBrowserPage::Layout()
{
    const int w = width();
    const int h = height();
    // For a 400-pixel-wide tab, the box spans 30 to 370 and GO spans 370 to 400, with the page
    // area below the 20-pixel row.
    address_->setGeometry(30, 0, qMax(0, w - 60), 20);
    go_->setGeometry(w - 30, 0, 30, 20);
    if (QWidget *area = PageArea())
        area->setGeometry(0, 20, w, qMax(0, h - 20));
}
