#include "platform/CAboutDlg.h"

#include "platform/ControlIds.h"
#include "platform/PlatformResources.h"
#include "platform/ShellOpen.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

const QString CAboutDlg::kVersionNumber = QStringLiteral("8.2.2");
const QString CAboutDlg::kMakerAddress = QStringLiteral("https://zelvo.orvanelabs.example/");

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent),
      version_(QStringLiteral("Zelvo  Version ") + kVersionNumber),
      icon_(new QToolButton(this)),
      versionLabel_(new QLabel(version_, this)),
      link_(new QPushButton(kMakerAddress, this))
{
    setWindowTitle(QStringLiteral("Zelvo のバージョン情報"));
    // The icon below is loaded from the ":/platform/" resource path, so the resources must be
    // registered first.
    EnsurePlatformResources();

    icon_->setIcon(QIcon(QStringLiteral(":/platform/app-icon-235.png")));
    icon_->setIconSize(QSize(32, 32));
    icon_->setAutoRaise(true);
    ControlIds::Assign(icon_, kIconId);
    ControlIds::Assign(versionLabel_, kVersionId);

    // A link that looks like one: flat, underlined, the pointing hand, as wide as its text.
    link_->setFlat(true);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline; "
                                        "border: none; padding: 0px; }"));
    link_->setToolTip(QStringLiteral("作者のサイトをブラウザから開きます"));
    // The link never becomes the default button, so Enter goes to OK.
    link_->setAutoDefault(false);
    link_->adjustSize();
    ControlIds::Assign(link_, kLinkId);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);

    auto *text = new QVBoxLayout;
    text->addWidget(versionLabel_);
    text->addWidget(new QLabel(QStringLiteral("Copyright (C) Orvane Labs"), this));
    // Left alignment keeps the link as wide as its text instead of stretching it across the
    // column.
    text->addWidget(link_, 0, Qt::AlignLeft);
    auto *top = new QHBoxLayout;
    top->addWidget(icon_, 0, Qt::AlignTop);
    // A stretch of 1 gives the text column the width left over beside the icon.
    top->addLayout(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(icon_, &QToolButton::clicked, this, &CAboutDlg::OnIconClicked);
    connect(link_, &QPushButton::clicked, this, &CAboutDlg::OnLinkClicked);
}

QString CAboutDlg::LinkAddress() const
{
    // The result is the maker's address followed by "?t=r:ZEL" and the version number.
    return kMakerAddress + QStringLiteral("?t=r:ZEL") + kVersionNumber;
}

void CAboutDlg::OnIconClicked()
{
    // The message, in Japanese, says the icon shows a turtle's shell that advances one step at a
    // time, standing for study kept up a little each day.
    QMessageBox::information(this, windowTitle(),
                             QStringLiteral("このアイコンは、一歩ずつ進む亀の甲羅をかたどったものです。\n"
                                            "毎日少しずつ続ける学習を表しています。"));
}

void CAboutDlg::OnLinkClicked()
{
    ShellOpen(LinkAddress());
}
