#pragma once

#include "app/options/COptionPage.h"

// The answering page: hints, pauses, pronunciation, the order of review rounds, the
// waits, the judge sounds with their volume, and the study window's opacity.
class COptionpageReply : public COptionPage
{
    Q_OBJECT

public:
    COptionpageReply(OptionDialogServices &services, QWidget *parent);

private:
    struct SoundRow
    {
        int check;
        int edit;
        int browse;
        int test;
        const char *title;
        const char *missing;
    };

    QLayout *BuildSoundRow(const SoundRow &row, const QString &text);
    void BrowseSound(const SoundRow &row);
    void TestSound(const SoundRow &row);
};
