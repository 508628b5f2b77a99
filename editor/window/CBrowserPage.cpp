#include "editor/window/CBrowserPage.h"

#include "platform/ControlIds.h"

#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>
#include <QWebEngineView>

CBrowserPage::CBrowserPage(QWidget *parent)
    : QWidget(parent), address_(new QLineEdit(QStringLiteral("http://"), this)),
      go_(new QPushButton(QStringLiteral("&GO"), this))
{
    ControlIds::Assign(address_, 1102);
    ControlIds::Assign(go_, 1042);
    connect(go_, &QPushButton::clicked, this, &CBrowserPage::OnGo);
    connect(address_, &QLineEdit::returnPressed, this, &CBrowserPage::OnGo);
}

QWebEngineView *CBrowserPage::Browser()
{
    if (!browser_) {
        browser_ = new QWebEngineView(this);
        ControlIds::Assign(browser_, 1046);
        connect(browser_, &QWebEngineView::loadFinished, this,
                [this] { address_->setText(browser_->url().toString()); });
        Layout();
        browser_->show();
    }
    return browser_;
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

QString CBrowserPage::Address() const
{
    return address_->text();
}

void CBrowserPage::OnGo()
{
    // Only web pages are opened here; a typed file or script address is not followed.
    const QUrl url = QUrl::fromUserInput(address_->text().trimmed());
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        Browser()->setUrl(url);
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
    address_->setGeometry(30, 0, qMax(0, w - 60), 20);
    go_->setGeometry(w - 30, 0, 30, 20);
    if (browser_)
        browser_->setGeometry(0, 20, w, qMax(0, h - 20));
}
