#pragma once

#include "app/options/COptionPage.h"

// The four-choice page: the time limits of both four-choice modes.
class COptionpageReplySelect : public COptionPage
{
    Q_OBJECT

public:
    COptionpageReplySelect(OptionDialogServices &services, QWidget *parent);
};
