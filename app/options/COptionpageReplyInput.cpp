/*
 * Builds the typing page from top to bottom: judging checks, an all-or-N choice with its N spin
 * box, one group box per typed-mode time-limit group, and the prefix and partial-match checks with
 * their shared N. The time-limit rows come from TimeLimitGroup::OfFamily, so the groups and limits
 * follow that table rather than this file.
 */
#include "app/options/COptionpageReplyInput.h"

#include "app/options/OptionPageIds.h"
#include "app/options/TimeLimitGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

COptionpageReplyInput::COptionpageReplyInput(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kReplyInput, services, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AddCheck(1151, QStringLiteral("大文字と小文字の違いを無視")));
    layout->addWidget(AddCheck(1153, QStringLiteral("リターンなしで回答決定")));

    auto *multi = new QHBoxLayout;
    multi->addWidget(AddRadio(1164, QStringLiteral("全問回答で正解(&C)")));
    multi->addWidget(AddRadio(1165, QStringLiteral("N 問回答で正解(&N)")));
    multi->addWidget(AddLabel(1162, QStringLiteral("N = ")));
    // N for multiple answers runs from 1 to 5.
    multi->addWidget(AddSpin(1069, 1, 5));
    multi->addStretch();
    layout->addLayout(multi);

    // Each limit becomes a check, a spin box with the limit's own range and a millisecond label.
    // The check gets stretch 1, which pushes the spin boxes to the right.
    for (const TimeLimitGroup &group : TimeLimitGroup::OfFamily(StudyMode::Family::Typed)) {
        auto *box = new QGroupBox(group.title, this);
        auto *row = new QHBoxLayout(box);
        for (const TimeLimitControl &limit : group.limits) {
            row->addWidget(AddCheck(limit.check, limit.text), 1);
            row->addWidget(AddSpin(limit.edit, limit.min, limit.max));
            row->addWidget(AddLabel(limit.label, QStringLiteral("ミリ秒")));
        }
        layout->addWidget(box);
    }

    layout->addWidget(AddCheck(1174, QStringLiteral("先頭が合っていれば正解とする")));
    layout->addWidget(AddCheck(1175, QStringLiteral("回答の一部が合っていれば正解とする")));
    auto *sub = new QHBoxLayout;
    // The 20-pixel indent places the N row under the partial-match check; N runs from 1 to 50.
    sub->addSpacing(20);
    sub->addWidget(AddLabel(1195, QStringLiteral("N =")));
    sub->addWidget(AddSpin(1194, 1, 50));
    sub->addWidget(new QLabel(QStringLiteral("（但し N 文字以上入力する必要があります）"), this));
    sub->addStretch();
    layout->addLayout(sub);
    layout->addStretch();
}
