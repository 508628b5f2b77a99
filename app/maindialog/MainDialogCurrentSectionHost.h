#pragma once

#include "app/maindialog/CurrentSectionApp.h"
#include "app/maindialog/CurrentSectionUi.h"

class CZelApp;
class CZelDlg;

// The current set and mode's view of the program: the application's set by path and its
// speech check, and the main dialog's choosers, messages, splash, refresh and
// smart-learning page.
class MainDialogCurrentSectionHost : public CurrentSectionApp, public CurrentSectionUi
{
public:
    // Both must outlive the host.
    MainDialogCurrentSectionHost(CZelApp &app, CZelDlg &dialog);

    bool SelectSectionByPath(const QString &path) override;
    bool CheckSpeechForMode(int mid) override;

    bool ChooseSection(const QString &prompt, const QString &path, int sid, QString &chosenPath,
                       int &chosenId) override;
    Lookup FindSection(const QString &path, int &sid) override;
    bool ChooseMode(int &mid) override;
    void ShowMessage(const QString &text) override;
    void CloseSplash() override;
    void RefreshView() override;
    void AddFirstSectionToSmartLearning() override;

private:
    CZelApp &app_;
    CZelDlg &dialog_;
};
