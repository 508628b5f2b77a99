#pragma once

#include <QString>
#include <QtGlobal>

// The settings the skin host reads each time it loads or applies a skin, filled by the
// study dialog from the system settings and the learner's options.
struct SkinHostSettings
{
    // The user option "skin7-path": the skin script.
    QString skinPath;
    // The system setting "skin-userfile-path" and the learner's name ("user-name"), which is
    // the section of the learner's values there.
    QString skinUserFilePath;
    QString learnerName;
    // The system setting "zpd-imagefile-path": the picture of the pronunciation glyphs.
    QString glyphImagePath;
    // The user option "background-color", a Windows colour value 0x00BBGGRR.
    quint32 backgroundColorRef = 0xFFF1E2;
    // The user option "use-os-default-background-color".
    bool useOsDefaultBackgroundColor = false;
};
