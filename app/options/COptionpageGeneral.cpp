/*
 * Builds the general options page: a spin box for the starting question count, two order radio
 * buttons sharing one group box, a colour button and a check for the system background colour.
 * Each control is handed to the base page under a number. The colour button forwards each chosen
 * colour straight to the services, so the change shows while the dialog is still open.
 */
#include "app/options/COptionpageGeneral.h"

#include "app/options/CColorButton.h"
#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

COptionpageGeneral::COptionpageGeneral(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kGeneral, services, parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *count = new QHBoxLayout;
    auto *countLabel = new QLabel(QStringLiteral("問題数の初期値(&I)"), this);
    QSpinBox *spin = AddSpin(1157, 0, 200);
    countLabel->setBuddy(spin);
    count->addWidget(countLabel);
    count->addWidget(spin);
    count->addStretch();
    layout->addLayout(count);

    auto *order = new QGroupBox(QStringLiteral("出題順序"), this);
    auto *orderLayout = new QVBoxLayout(order);
    // Both radio buttons have the same group box as parent, so Qt keeps them mutually exclusive.
    orderLayout->addWidget(Register(new QRadioButton(QStringLiteral("ランダム(&R)"), order), 1053));
    orderLayout->addWidget(Register(new QRadioButton(QStringLiteral("問題集での出題順(&S)"), order), 1054));
    layout->addWidget(order);

    auto *colour = Register(new CColorButton(QStringLiteral("背景色の変更(&C)"), QStringLiteral("Default"),
                                             kDefaultBackground, this),
                            1101);
    // The colour is seen at once; Cancel of the dialog puts the stored one back.
    connect(colour, &CColorButton::ColorChosen, this, [this](int colorRef) {
        // Without a setBackground service, a choice only changes the button and nothing is
        // previewed.
        if (services_.setBackground)
            services_.setBackground(colorRef);
    });
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(colour);
    colourRow->addStretch();
    layout->addLayout(colourRow);
    layout->addWidget(AddCheck(1174, QStringLiteral("Windows 既定の背景色を使う(&W)")));
    layout->addWidget(
        new QLabel(QStringLiteral("（背景色は「画面デザイン」でスキン毎に設定した値が優先されます）"), this));
    layout->addStretch();
}
