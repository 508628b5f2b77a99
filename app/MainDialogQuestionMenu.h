#pragma once

#include "tools/QuestionContextMenuPort.h"

class CZelApp;
class MainDialogRun;
class QWidget;

// What the question list and the search opened from the main dialog reach of the program:
// its voice through the speech routing, the stop of every sound and the web dictionaries,
// whose pages open in the simple browser.
class MainDialogQuestionMenu : public QuestionContextMenuPort
{
public:
    MainDialogQuestionMenu(CZelApp &app, MainDialogRun &run, QWidget *owner);

    bool SpeechAvailable() const override;
    void AutoSpeak(const QString &text) override;
    void StopAllSounds() override;
    const WebDictList &WebDicts() const override;
    void OpenWebDict(const QString &word, int entry) override;

private:
    CZelApp &app_;
    MainDialogRun &run_;
    QWidget *owner_;
};
