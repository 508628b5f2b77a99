/*
 * Shows the learner's name and the current question set in selectable labels, under a title
 * carrying the program version, with one close button that rejects the dialog.
 */
#include "app/CStartupPlaceholderDlg.h"

#include "platform/WindowUtils.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

const QString CStartupPlaceholderDlg::kNoSectionText = QStringLiteral("（問題集が選択されていません）");

CStartupPlaceholderDlg::CStartupPlaceholderDlg(const QString &userName, const QString &sectionPath, QWidget *parent)
    : QDialog(parent)
    , user_(new QLabel(userName, this))
    , section_(new QLabel(sectionPath.isEmpty() ? kNoSectionText : sectionPath, this))
{
    // For a user named A the title reads Zelvo Ver.8.2.2 【A】.
    setWindowTitle(QStringLiteral("Zelvo Ver.%1 【%2】").arg(QLatin1String(kVersion), userName));
    user_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    section_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("利用者："), user_);
    fields->addRow(QStringLiteral("問題集："), section_);

    auto *buttons = new QDialogButtonBox(this);
    // The only button has the reject role and is the default, so both Enter and Esc close the
    // dialog.
    QPushButton *close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(480, 200);
}

QString CStartupPlaceholderDlg::UserText() const
{
    return user_->text();
}

QString CStartupPlaceholderDlg::SectionText() const
{
    return section_->text();
}

void CStartupPlaceholderDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // After a hide, later shows neither print the line again nor force the window forward.
    if (shown_)
        return;
    shown_ = true;
    // Start-up ends here; the line marks it for whoever watches the traces.
    std::fputs("main window shown\n", stdout);
    std::fflush(stdout);
    ForceForegroundWindow(this);
}
