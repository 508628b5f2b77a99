/*
 * Builds the study mode chooser, one row per mode in StudyMode::InListOrder, each with a button
 * beside its wrapped description. Clicking a button records that mode's number and accepts. The
 * cancel button rejects and leaves Mode at its initial value.
 */
#include "app/choosers/CTransModeDlg.h"

#include "platform/ControlIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CTransModeDlg::CTransModeDlg(QWidget *parent) : QDialog(parent)
{
    ControlIds::Assign(this, kDialogId);
    setWindowTitle(QStringLiteral("学習モードの選択"));

    auto *grid = new QGridLayout;
    int row = 0;
    for (const StudyMode::Traits &mode : StudyMode::InListOrder()) {
        auto *button = new QPushButton(QString::fromUtf8(mode.chooserLabel), this);
        ControlIds::Assign(button, mode.chooserButtonId);
        // The buttons are not auto-default, so moving the focus over them never moves the Return
        // target away from the first mode.
        button->setAutoDefault(false);
        // The mode number is copied into the lambda, so each button keeps its own number after the
        // loop moves on.
        const int mid = mode.mid;
        connect(button, &QPushButton::clicked, this, [this, mid] { Choose(mid); });
        auto *description = new QLabel(QString::fromUtf8(mode.chooserDescription), this);
        description->setWordWrap(true);
        description->setMinimumWidth(380);
        grid->addWidget(button, row, 0);
        grid->addWidget(description, row, 1);
        ++row;
    }
    // The first of the list, the card mode, is what Enter chooses.
    ControlIds::FindAs<QPushButton>(this, StudyMode::InListOrder().front().chooserButtonId)->setDefault(true);

    // Only the mode buttons choose: the dialog has no OK button to show.
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ControlIds::Assign(cancel, kCancelId);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CTransModeDlg::Choose(int mid)
{
    mode_ = mid;
    accept();
}
