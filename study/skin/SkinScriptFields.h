#pragma once

#include "study/skin/SkinDialogState.h"

#include <QList>
#include <QString>
#include <array>

class CLuaState;

// The fields of the script's table ZEL that tell a skin the state of the run, written
// before every call into the script.
struct SkinScriptFields
{
    static constexpr int kCorrectedCount = 5;
    static constexpr int kLimitBarRange = 1000;
    // The counters in the order of kCounterNames.
    static constexpr int kCounterCount = 10;
    static const std::array<const char *, kCounterCount> kCounterNames;

    // corrected[i] for answers 1..5: 1 when matched, 0 when not; answers the question does
    // not have are nil.
    QList<int> corrected;
    bool showPronounce = false;
    bool useDefaultPronounce = false;
    bool displayBanner = false;
    QString speakState;
    // The total answer time in milliseconds, despite the name a skin knows it by.
    double progressSec = 0;
    std::array<int, kCounterCount> counters{};
    int remainNow = 0;
    int remainFirst = 0;
    int mistakeRemain = 0;
    bool showHint = false;
    bool limitBarShown = false;
    int limitBarPosition = 0;
    QString mode;
    bool modeInput = false;
    bool modeSelect = false;
    QString astate;
    QString tstate;

    static SkinScriptFields FromState(const SkinDialogState &state);
    // The values a skin sees while its design is read outside the study dialog.
    static SkinScriptFields DesignSample();

    static QString ModeName(int mode);
    static QString StepName(int step);

    // Writes the fields into the global table ZEL, made when absent; nothing when ZEL holds
    // something else.
    void WriteTo(CLuaState &lua) const;
};
