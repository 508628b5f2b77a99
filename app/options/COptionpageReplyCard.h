#pragma once

#include "app/options/COptionPage.h"

// The card page: whether a card shows its answer side first.
class COptionpageReplyCard : public COptionPage
{
    Q_OBJECT

public:
    COptionpageReplyCard(OptionDialogServices &services, QWidget *parent);
};
