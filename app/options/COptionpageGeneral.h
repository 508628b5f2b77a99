#pragma once

#include "app/options/COptionPage.h"

// The general page: the question count offered first, the order of questions and the
// background colour, which is tried out at once.
class COptionpageGeneral : public COptionPage
{
    Q_OBJECT

public:
    static constexpr int kDefaultBackground = 0xFFF1E2;

    COptionpageGeneral(OptionDialogServices &services, QWidget *parent);
};
