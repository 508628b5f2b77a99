#include "app/options/COptionpageReplySelect.h"

#include "app/options/OptionPageIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

COptionpageReplySelect::COptionpageReplySelect(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kReplySelect, services, parent)
{
    struct Limit
    {
        int check;
        QString text;
        int edit;
        int min;
        int max;
        int label;
    };
    auto group = [this](const QString &title, const Limit &a, const Limit &b) {
        auto *box = new QGroupBox(title, this);
        auto *grid = new QGridLayout(box);
        int row = 0;
        for (const Limit &limit : {a, b}) {
            grid->addWidget(AddCheck(limit.check, limit.text), row, 0);
            grid->addWidget(AddSpin(limit.edit, limit.min, limit.max), row, 1);
            grid->addWidget(AddLabel(limit.label, QStringLiteral("ミリ秒")), row, 2);
            ++row;
        }
        grid->setColumnStretch(0, 1);
        return box;
    };
    const QString showText = QStringLiteral("選択肢表示までに制限時間を設ける");
    const QString replyText = QStringLiteral("回答の制限時間を設ける");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group(QStringLiteral("４択モードR"), {1154, showText, 1066, 0, 5000, 1163},
                            {1155, replyText, 1067, 1000, 30000, 1166}));
    layout->addWidget(group(QStringLiteral("４択モード"), {1156, showText, 1068, 0, 5000, 1164},
                            {1157, replyText, 1069, 1000, 30000, 1167}));
    layout->addWidget(AddCheck(1158, QStringLiteral("複数の選択肢がある場合に改行する")));
    layout->addStretch();
}
