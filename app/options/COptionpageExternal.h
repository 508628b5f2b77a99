#pragma once

#include "app/options/COptionPage.h"

// The external page: the lookups in other programs after an answer.
class COptionpageExternal : public COptionPage
{
    Q_OBJECT

public:
    static const QString kPdicMissing;

    COptionpageExternal(OptionDialogServices &services, QWidget *parent);
};
