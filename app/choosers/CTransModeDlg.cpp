#include "app/choosers/CTransModeDlg.h"

#include "platform/ControlIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const CTransModeDlg::ModeButton CTransModeDlg::kModeButtons[7] = {
    {5, 1175, "カードモード(&Q)", "最初に『問題』や『正解』が表示され、覚えたかどうかを自己申告するモードです"},
    {3, 1174, "４択モード(&F)", "『問題』が表示され、対応する『解答』を４択で選択するモードです"},
    {1, 1173, "４択モードR(&4)", "『解答』が表示され、対応する『問題』を４択で選択するモードです"},
    {0, 1012, "タイピングモード(&E)", "『問題』が表示され、キーボードから『解答』を入力するモードです"},
    {2, 1013, "タイピングモードR(&J)", "『解答』が表示され、キーボードから『問題』を入力するモードです"},
    {4, 1172, "SpeedReply(&S)", "『問題』と『解答』が表示され、キーボードから『解答』を入力するモードです"},
    {6, 1176, "ディクテーションモード(&D)", "音声を聞いて、キーボードからそのスペルを入力するモードです"},
};

CTransModeDlg::CTransModeDlg(QWidget *parent) : QDialog(parent)
{
    ControlIds::Assign(this, kDialogId);
    setWindowTitle(QStringLiteral("学習モードの選択"));

    auto *grid = new QGridLayout;
    int row = 0;
    for (const ModeButton &mode : kModeButtons) {
        auto *button = new QPushButton(QString::fromUtf8(mode.text), this);
        ControlIds::Assign(button, mode.id);
        button->setAutoDefault(false);
        const int mid = mode.mid;
        connect(button, &QPushButton::clicked, this, [this, mid] { Choose(mid); });
        auto *description = new QLabel(QString::fromUtf8(mode.description), this);
        description->setWordWrap(true);
        description->setMinimumWidth(380);
        grid->addWidget(button, row, 0);
        grid->addWidget(description, row, 1);
        ++row;
    }
    // The card mode is what Enter chooses.
    ControlIds::FindAs<QPushButton>(this, kModeButtons[0].id)->setDefault(true);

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
