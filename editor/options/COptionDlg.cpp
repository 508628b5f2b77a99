/*
 * Builds one row of three radio buttons for each text region, each row tied by a pointer to the
 * matching field of the settings given. On OK, the value of the checked button is written back
 * through that pointer. The pointers point into settings_, so the settings object must outlive the
 * dialog.
 */
#include "editor/options/COptionDlg.h"

#include "platform/ControlIds.h"
#include "platform/OkCancelButtons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

COptionDlg::COptionDlg(ImeModeSettings &settings, QWidget *parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("オプション設定"));
    struct Row
    {
        const char *label;
        int *value;
        int firstId;
    };
    // Each row's buttons take consecutive ids from firstId in the order on, off, leave; for
    // example, the answer region gets 1072, 1073 and 1074.
    const Row rows[] = {
        {"解答文領域", &settings_.answer, 1072},   {"問題文領域", &settings_.question, 1075},
        {"発音領域", &settings_.pronounce, 1078},  {"ヒント領域", &settings_.hint, 1081},
        {"解説文領域", &settings_.description, 1084}, {"QuickFinder", &settings_.quickFinder, 1087},
    };
    auto *frame = new QGroupBox(QStringLiteral("各領域にフォーカスしたときの IME 状態"), this);
    auto *grid = new QGridLayout(frame);
    int line = 0;
    for (const Row &row : rows) {
        Group group{row.value, new QRadioButton(QStringLiteral("On にする"), frame),
                    new QRadioButton(QStringLiteral("Off にする"), frame),
                    new QRadioButton(QStringLiteral("変更しない"), frame)};
        // All buttons share the frame as parent, so a group of their own per row keeps one
        // region's choice from unchecking another's.
        auto *exclusive = new QButtonGroup(frame);
        int id = row.firstId;
        for (QRadioButton *radio : {group.on, group.off, group.leave}) {
            exclusive->addButton(radio);
            ControlIds::Assign(radio, id++);
        }
        // 1 is on, 0 left alone, anything else off.
        QRadioButton *checked = *row.value == ImeModeSettings::kOn      ? group.on
                                : *row.value == ImeModeSettings::kLeave ? group.leave
                                                                        : group.off;
        // A stored value outside 0 to 2 therefore shows as off, and OK then writes kOff over it.
        checked->setChecked(true);
        grid->addWidget(new QLabel(QString::fromUtf8(row.label), frame), line, 0);
        grid->addWidget(group.on, line, 1);
        grid->addWidget(group.off, line, 2);
        grid->addWidget(group.leave, line, 3);
        ++line;
        groups_.push_back(group);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(MakeOkCancelButtons(this));
}

void COptionDlg::accept()
{
    // The constructor checks one button in every exclusive group, so one of the three branches
    // sets each value.
    for (const Group &group : groups_) {
        if (group.on->isChecked())
            *group.value = ImeModeSettings::kOn;
        else if (group.off->isChecked())
            *group.value = ImeModeSettings::kOff;
        else if (group.leave->isChecked())
            *group.value = ImeModeSettings::kLeave;
    }
    QDialog::accept();
}
