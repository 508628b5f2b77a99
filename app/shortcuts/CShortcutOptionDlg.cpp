/*
 * Builds the shortcut options dialog in code: a slider and an edit that hold the question count in
 * step, a read-only set path, and a mode combo filled from DesktopShortcut's mode names. Each
 * control is given its dialog id through ControlIds. Create accepts and Cancel rejects; after exec
 * the caller reads Count and ModeIndex.
 */
#include "app/shortcuts/CShortcutOptionDlg.h"

#include "app/shortcuts/DesktopShortcut.h"
#include "platform/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdlib>

CShortcutOptionDlg::CShortcutOptionDlg(const QString &setPath, int questionCount, QWidget *parent)
    : QDialog(parent)
    , slider_(new QSlider(Qt::Horizontal, this))
    , count_(new QLineEdit(this))
    , modes_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("ショートカットオプション"));
    // The label shows the set's full question count even when the slider stops at kMaxSliderCount.
    auto *countLabel = new QLabel(QStringLiteral("１回あたりの問題数 (1-%1)").arg(questionCount), this);
    auto *path = new QLineEdit(setPath, this);
    path->setReadOnly(true);
    path->setMinimumWidth(320);
    auto *modeLabel = new QLabel(QStringLiteral("学習モード"), this);
    ControlIds::Assign(countLabel, kCountLabelId);
    ControlIds::Assign(slider_, kSliderId);
    ControlIds::Assign(count_, kCountId);
    ControlIds::Assign(path, kSetPathId);
    ControlIds::Assign(modeLabel, kModeLabelId);
    ControlIds::Assign(modes_, kModeComboId);

    // Connected before setRange and setValue, so any value change they cause reaches the edit; the
    // setText below covers the case where no signal fires.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { count_->setText(QString::number(value)); });
    // Examples: 250 questions give 1..100, 5 give 1..5, and 0 or fewer give 1..1.
    slider_->setRange(1, std::max(1, std::min(questionCount, kMaxSliderCount)));
    // The proposed 20 is clamped to the range, so a set of 5 questions starts at 5.
    slider_->setValue(kProposedCount);
    count_->setText(QString::number(slider_->value()));
    count_->setMaximumWidth(60);
    modes_->addItems(DesktopShortcut::ModeNames());
    modes_->setCurrentIndex(0);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *create = buttons->addButton(QStringLiteral("作成(&G)"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), QDialogButtonBox::RejectRole);
    ControlIds::Assign(create, kCreateId);
    ControlIds::Assign(cancel, kCancelId);
    create->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(countLabel, 0, 0, 1, 2);
    grid->addWidget(slider_, 1, 0);
    grid->addWidget(count_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("問題集："), this), 2, 0, 1, 2);
    grid->addWidget(path, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("（ショートカットはデスクトップに作成されます）"), this), 4, 0, 1, 2);
    grid->addWidget(modeLabel, 5, 0, 1, 2);
    grid->addWidget(modes_, 6, 0, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ショートカットのオプションを選んで、作成ボタンを押してください。"), this));
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

int CShortcutOptionDlg::Count() const
{
    const QByteArray typed = count_->text().toUtf8();
    // strtol reads leading digits after blanks: "15abc" gives 15 and "abc" gives 0; the clamp
    // keeps a long that is outside the int range at the int bounds.
    const long value = std::strtol(typed.constData(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int CShortcutOptionDlg::ModeIndex() const
{
    // Qt gives -1 when the combo has no items.
    return modes_->currentIndex();
}
