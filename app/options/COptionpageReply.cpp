/*
 * Builds the answering page from checks, radio buttons, two wait spin boxes, two sound rows, a
 * volume slider and an opacity combo, each tied to a number that later code passes to Control. The
 * sound rows are built from static SoundRow descriptions. Their browse and test buttons call
 * BrowseSound and TestSound with that row, and these look up the row's edit box and, for testing,
 * volume slider 1333. Testing plays through the services' sound player when there is one, and
 * otherwise through a temporary player.
 */
#include "app/options/COptionpageReply.h"

#include "app/options/OpacityChoice.h"
#include "app/options/OptionDialogServices.h"
#include "app/options/OptionPageIds.h"
#include "platform/CSoundPlayer.h"
#include "platform/FileDialogs.h"
#include "platform/FileUtils.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>


COptionpageReply::COptionpageReply(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kReply, services, parent)
{
    // These are static so that the references captured by the button lambdas in BuildSoundRow stay
    // valid after the constructor returns. Each row gives the check, edit, browse and test
    // numbers, the dialog title and the missing-file message.
    static const SoundRow correct{1066, 1060, 1013, 1014, "正解時の再生音",
                                  "正解時の効果音ファイルが存在しません・・・。設定し直してください。"};
    static const SoundRow incorrect{1067, 1064, 1016, 1018, "不正解時の再生音",
                                    "不正解時の効果音ファイルが存在しません・・・。設定し直してください。"};

    auto *layout = new QVBoxLayout(this);
    auto *checks = new QGridLayout;
    checks->addWidget(AddCheck(1153, QStringLiteral("常にヒントを表示(&A)")), 0, 0);
    checks->addWidget(AddCheck(1177, QStringLiteral("正解後に一時停止する(&P)")), 0, 1);
    checks->addWidget(AddCheck(1174, QStringLiteral("学習画面を常に最上位に表示する(&T)")), 1, 0);
    checks->addWidget(AddCheck(1176, QStringLiteral("学習画面の位置を記憶する(&Q)")), 1, 1);
    checks->addWidget(AddCheck(1156, QStringLiteral("不正解後のフラッシュを行わない(&F)")), 2, 0);
    layout->addLayout(checks);

    auto *groups = new QHBoxLayout;
    auto *pronounce = new QGroupBox(QStringLiteral("発音記号"), this);
    auto *pronounceLayout = new QVBoxLayout(pronounce);
    pronounceLayout->addWidget(AddCheck(1154, QStringLiteral("表示する(&V)")));
    pronounceLayout->addWidget(AddCheck(1155, QStringLiteral("発音記号を画像で表示する(&I)")));
    groups->addWidget(pronounce);
    auto *review = new QGroupBox(QStringLiteral("再回答での出題順序"), this);
    auto *reviewLayout = new QVBoxLayout(review);
    // The review group box is the parent, so these two radio buttons exclude only each other.
    reviewLayout->addWidget(Register(new QRadioButton(QStringLiteral("間違えた順(&S)"), review), 1147));
    reviewLayout->addWidget(Register(new QRadioButton(QStringLiteral("ランダム(&R)"), review), 1148));
    groups->addWidget(review);
    layout->addLayout(groups);

    auto *waits = new QGridLayout;
    // Adds one labelled wait row: the label goes in column 0 and a spin box of 0 to 5000 ms in
    // column 1.
    auto wait = [&](int row, const QString &text, int edit) {
        auto *label = new QLabel(text, this);
        QSpinBox *spin = AddSpin(edit, 0, 5000);
        label->setBuddy(spin);
        waits->addWidget(label, row, 0);
        waits->addWidget(spin, row, 1);
    };
    wait(0, QStringLiteral("正解後の待ち時間(&W)   (mSec)"), 1061);
    wait(1, QStringLiteral("不正解後の待ち時間(&X) (mSec)"), 1062);
    // Column 2 is empty and takes the spare width, which keeps the spin boxes at their natural
    // size on the left.
    waits->setColumnStretch(2, 1);
    layout->addLayout(waits);

    layout->addLayout(BuildSoundRow(correct, QStringLiteral("正解時に効果音を鳴らす(&C)")));
    layout->addLayout(BuildSoundRow(incorrect, QStringLiteral("不正解時に効果音を鳴らす(&M)")));

    auto *volume = new QHBoxLayout;
    auto *volumeLabel = new QLabel(QStringLiteral("音量(&L)"), this);
    // TestSound later reads this slider's 0 to 100 value and passes it as both volume arguments.
    QSlider *slider = AddSlider(1333, 0, 100);
    slider->setTickInterval(10);
    volumeLabel->setBuddy(slider);
    volume->addWidget(volumeLabel);
    volume->addWidget(slider, 1);
    layout->addLayout(volume);

    auto *opacity = new QHBoxLayout;
    auto *opacityLabel = new QLabel(QStringLiteral("学習画面の透明度 [Windows 2000/XP Only](&T)"), this);
    auto *combo = Register(new QComboBox(this), 1090);
    combo->addItems(OpacityChoice::Items());
    // The style measures the last item's full-width parenthesis short; one more character
    // keeps "100% （解除）" whole.
    combo->setMinimumWidth(combo->sizeHint().width() + combo->fontMetrics().horizontalAdvance(u'）'));
    opacityLabel->setBuddy(combo);
    opacity->addWidget(opacityLabel);
    opacity->addWidget(combo);
    opacity->addStretch();
    layout->addLayout(opacity);
    layout->addStretch();
}

QLayout *COptionpageReply::BuildSoundRow(const SoundRow &row, const QString &text)
{
    auto *grid = new QGridLayout;
    // The check spans all three columns on row 0, and row 1 holds the path edit, browse and test
    // buttons. Column 0 stretches so the edit takes the free width.
    grid->addWidget(AddCheck(row.check, text), 0, 0, 1, 3);
    grid->addWidget(Register(new QLineEdit(this), row.edit), 1, 0);
    auto *browse = Register(new QPushButton(QStringLiteral("参照"), this), row.browse);
    auto *test = Register(new QPushButton(QStringLiteral("ﾃｽﾄ"), this), row.test);
    connect(browse, &QPushButton::clicked, this, [this, &row] { BrowseSound(row); });
    connect(test, &QPushButton::clicked, this, [this, &row] { TestSound(row); });
    grid->addWidget(browse, 1, 1);
    grid->addWidget(test, 1, 2);
    grid->setColumnStretch(0, 1);
    return grid;
}

void COptionpageReply::BrowseSound(const SoundRow &row)
{
    auto *edit = qobject_cast<QLineEdit *>(Control(row.edit));
    // The dialog opens in the install path's data folder with only the file name of the current
    // entry, so a path elsewhere still starts from that folder.
    const QString dataFolder = services_.system[SystemSetting::InstallPath].Value() + QStringLiteral("/data/");
    QString chosen;
    // When SelectFileDialog returns false, the edit is left as it was.
    if (!SelectFileDialog(this, dataFolder + QFileInfo(edit->text()).fileName(), chosen, QStringLiteral("*.wav"),
                          QString::fromUtf8(row.title),
                          {{QStringLiteral("WAV Files(*.wav)"), QStringLiteral("*.wav")}, AllFilesFilter()}, true))
        return;
    if (!FileExists(chosen))
        QMessageBox::warning(this, QStringLiteral("ZEL7"), QStringLiteral("ファイルが見つかりません。"));
    edit->setText(chosen);
}

void COptionpageReply::TestSound(const SoundRow &row)
{
    const QString path = qobject_cast<QLineEdit *>(Control(row.edit))->text();
    const int volume = qobject_cast<QSlider *>(Control(1333))->value();
    // The local player is used only when the services have no sound player, and it lives only for
    // this call.
    CSoundPlayer ownPlayer;
    CSoundPlayer &player = services_.soundPlayer ? *services_.soundPlayer : ownPlayer;
    // An empty path gives no message even when nothing plays. A failed non-empty path shows the
    // row's missing-file text.
    if (!player.PlayNow(path, volume, volume) && !path.isEmpty())
        QMessageBox::warning(this, QStringLiteral("ZEL7"), QString::fromUtf8(row.missing));
}
