/*
 * Builds the four-choice page from the four-choice time-limit groups of TimeLimitGroup, one group
 * box each, plus a check for line breaks when there are several choices.
 */
#include "app/options/COptionpageReplySelect.h"

#include "app/options/OptionPageIds.h"
#include "app/options/TimeLimitGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

COptionpageReplySelect::COptionpageReplySelect(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kReplySelect, services, parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const TimeLimitGroup &group : TimeLimitGroup::OfFamily(StudyMode::Family::FourChoice)) {
        auto *box = new QGroupBox(group.title, this);
        auto *grid = new QGridLayout(box);
        int row = 0;
        // row counts up once per limit, giving each limit one grid line: the check in column 0, a
        // spin box with the limit's range in column 1, and the millisecond label in column 2.
        // Column 0 takes the stretch.
        for (const TimeLimitControl &limit : group.limits) {
            grid->addWidget(AddCheck(limit.check, limit.text), row, 0);
            grid->addWidget(AddSpin(limit.edit, limit.min, limit.max), row, 1);
            grid->addWidget(AddLabel(limit.label, QStringLiteral("ミリ秒")), row, 2);
            ++row;
        }
        grid->setColumnStretch(0, 1);
        layout->addWidget(box);
    }
    layout->addWidget(AddCheck(1158, QStringLiteral("複数の選択肢がある場合に改行する")));
    layout->addStretch();
}
