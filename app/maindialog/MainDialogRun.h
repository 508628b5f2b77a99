#pragma once

#include "app/maindialog/AppQuestionMenuPort.h"
#include "app/speech/AppSpeechOutputs.h"
#include "platform/RunMessagePort.h"
#include "study/RunStartPorts.h"
#include "study/speech/SpeechRouter.h"
#include "tools/DdePdicRegistry.h"

#include <QString>
#include <vector>

class CSoundPlayer;
class CZelApp;
class QWidget;

// Starts study runs for the main dialog: the run starter on the application's connection,
// context and options, and the study window with what the application offers it (the
// error box, the voice check, the speech routing, the result dialog, the point statistics).
class MainDialogRun : private RunMessageSink, private RunSpeechCheck
{
public:
    MainDialogRun(CZelApp &app, CSoundPlayer &player);

    // Runs the questions under the title; mainWindow, when given, is minimised while the
    // run lasts. fromSmartLearningPage: the run's questions come from that page, which keeps
    // the learner's add-to-list choice as it was. True when the run was finished.
    bool StartReply(QWidget *mainWindow, const QString &title, const std::vector<int> &qids,
                    bool fromSmartLearningPage);

    // The speech routing of question texts, also for the question list and the search.
    SpeechRouter &Speech();
    RunMessageSink &Messages() { return *this; }
    // What the question list and the search reach of the program.
    QuestionContextMenuPort &QuestionMenu() { return questionMenu_; }

private:
    void ShowError(const QString &text) override;
    bool CheckSpeechForMode(int mid) override;

    CZelApp &app_;
    CSoundPlayer &player_;
    AppSpeechOutputs outputs_;
    SpeechRouter speech_;
    AppQuestionMenuPort questionMenu_;
    DdePdicRegistry pdic_;
};
