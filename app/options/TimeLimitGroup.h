#pragma once

#include "db/StudyMode.h"

#include <QString>

#include <vector>

// One time limit on an options page, by its controls' ids: the check box that switches it
// on (with its text), the spin box of its milliseconds (with their range) and the label
// "ミリ秒" beside it.
struct TimeLimitControl
{
    int check;
    QString text;
    int edit;
    int min;
    int max;
    int label;
};

// A group of time limits on the options page of a mode family, titled by the name of the
// mode whose limits they are.
struct TimeLimitGroup
{
    QString title;
    std::vector<TimeLimitControl> limits;

    // The groups of the family's page: one for each mode of the family whose row owns its
    // limit options, in the order of the modes' numbers.
    static std::vector<TimeLimitGroup> OfFamily(StudyMode::Family family);
};
