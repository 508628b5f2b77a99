/*
 * A strip that holds a message, a progress bar running from 0 to kRange and a cancel button. The
 * button's click is passed on as CancelClicked. ShowProgress sets the message and the bar, then
 * makes the strip visible.
 */
#include "print/CountProgressStrip.h"

#include "platform/ControlIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

CountProgressStrip::CountProgressStrip(QWidget *parent)
    : QWidget(parent)
    , message_(new QLabel(this))
    , bar_(new QProgressBar(this))
    , cancel_(new QPushButton(QStringLiteral("中止(&C)"), this))
{
    bar_->setRange(0, kRange);
    bar_->setTextVisible(false);
    // Enter in the preview must not stop the count: the button is pressed only on purpose.
    cancel_->setAutoDefault(false);
    ControlIds::Assign(bar_, kProgressBarId);
    ControlIds::Assign(message_, kMessageId);
    ControlIds::Assign(cancel_, kCancelId);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(message_);
    layout->addWidget(bar_, 1);
    layout->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &CountProgressStrip::CancelClicked);
}

void CountProgressStrip::ShowProgress(const QString &message, int placed, int total)
{
    message_->setText(message);
    // The product is taken in 64 bits because 3,000,000 placed times 1000 would overflow int. For
    // example, 150 of 600 gives 250. A total of 0 shows a full bar.
    bar_->setValue(total > 0 ? int(qint64(placed) * kRange / total) : kRange);
    show();
}
