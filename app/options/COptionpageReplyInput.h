#pragma once

#include "app/options/COptionPage.h"

// The typing page: how typed answers are judged and the typing modes' time limits.
class COptionpageReplyInput : public COptionPage
{
    Q_OBJECT

public:
    COptionpageReplyInput(OptionDialogServices &services, QWidget *parent);
};
