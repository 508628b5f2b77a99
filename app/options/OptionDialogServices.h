#pragma once

#include <QString>

#include <functional>

class AgentLink;
class CSapiVoice;
class CSoundPlayer;
class CSystemSettings;
class CUserOptions;
class DdePdicInstallation;
class WebDictList;

// What the options dialog is given by the program: the options and settings in force, the
// web dictionaries, and the voice, agent and sounds its pages try out at once. Everything
// is the caller's and outlives the dialog.
struct OptionDialogServices
{
    CUserOptions &options;
    CSystemSettings &system;
    WebDictList &webDicts;
    // The learner's option file, written on OK beside the registry; empty when the learner
    // has none.
    QString learnerOptionFile;
    // The program's voice; none, or one that is not ready, leaves synthesised speech off.
    CSapiVoice *voice = nullptr;
    const AgentLink *agent = nullptr;
    CSoundPlayer *soundPlayer = nullptr;
    // Paints the program's windows in a background colour (0x00BBGGRR).
    std::function<void(int colour)> setBackground;
    // Where PDIC is registered; none reads the registration of the system.
    const DdePdicInstallation *pdic = nullptr;
    // Opens a page of the manual; empty opens it in the user's browser.
    std::function<bool(const QString &page)> openHelp;
};
