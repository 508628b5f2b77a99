/*
 * Builds the card page: one check for showing the answer text first, a note label below it, and a
 * stretch that fills the rest.
 */
#include "app/options/COptionpageReplyCard.h"

#include "app/options/OptionPageIds.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

COptionpageReplyCard::COptionpageReplyCard(OptionDialogServices &services, QWidget *parent)
    : COptionPage(OptionPage::kReplyCard, services, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AddCheck(1231, QStringLiteral("出題時に解答文を表示(&A)")));
    layout->addWidget(new QLabel(QStringLiteral("チェックすると、英語問題の場合、最初に英文が表示されます。"), this));
    layout->addStretch();
}
