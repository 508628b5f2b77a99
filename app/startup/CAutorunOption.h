#pragma once

#include <QString>

// The start options of the study program: a study of one question set run as soon as the
// main dialog opens ("autorun"), as a desktop shortcut asks for it.
struct CAutorunOption
{
    // The number of questions of an autorun when none (or none above 0) is given.
    static constexpr int kDefaultQuestionCount = 20;

    int mode = 0;          // study mode (mid) of the autorun study
    bool autorun = false;  // "/autorun" was given
    QString sectionPath;   // the question set's path from the root, names joined by "/"
    int questionCount = 0; // kDefaultQuestionCount once parsed with "/autorun"
    bool setSwitch = false; // "/s" was given
};
