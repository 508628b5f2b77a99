#pragma once

#include "app/options/COptionPage.h"
#include "platform/AgentLangMode.h"

#include <QList>

// The voice page: recorded voice files, the program's synthesised voice with its rate,
// volume and output format, or the speech agent with its language and pitch. Most
// controls act at once on the voice or the agent, so the learner hears them before OK.
class COptionpageVoice : public COptionPage
{
    Q_OBJECT

public:
    static const QString kAgentUnavailable; // "ZelAgent が利用できません"
    static const QString kVoicesHelpPage;    // the manual's page on installing voices

    COptionpageVoice(OptionDialogServices &services, QWidget *parent);

    void OnOpened() override;

protected:
    void AfterFill() override;
    bool SpeechReady() const override;
    void OnClicked(int id) override;

private:
    void FillVoices();
    void FillFormats();
    void FillLanguages();
    void OnVoiceChosen(int index);
    void OnFormatChosen(int index);
    void OnLanguageChosen(int index);
    void OnPitchMoved(int pitch);
    void OnTest();

    QList<AgentLangMode> languages_;
};
