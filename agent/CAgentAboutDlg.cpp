/*
 * Builds the about box from the program icon, its name and a version label whose text comes from
 * VersionText.
 */
#include "agent/CAgentAboutDlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVersionNumber>

CAgentAboutDlg::CAgentAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ZelAgent のバージョン情報"));
    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/agent/agent-icon.png")));
    auto *version = new QLabel(VersionText(QStringLiteral("1.0.0.0")), this);
    // The object name is the number of kVersionId, so the label can be found with findChild by
    // that name.
    version->setObjectName(QString::number(kVersionId));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("ZelAgent Version"), this));
    texts->addWidget(version);
    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QString CAgentAboutDlg::VersionText(const QString &fallback)
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // An unset or unreadable application version gives the fallback, here 1.0.0.0.
    if (version.isNull())
        return fallback;
    // Missing parts read as 0: a version of 2 gives 2.0.0, and a fourth part is dropped.
    return QStringLiteral("%1.%2.%3").arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion());
}
