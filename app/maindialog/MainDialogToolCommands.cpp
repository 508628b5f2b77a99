#include "app/maindialog/MainDialogToolCommands.h"

#include "app/CZelApp.h"
#include "app/learners/CUserManageDlg.h"
#include "app/learners/LearnerChange.h"
#include "app/learners/PatientLearnerStore.h"
#include "app/maindialog/CZelDlg.h"
#include "app/options/AppOptionsDialog.h"
#include "app/startup/CSettingsChooserDialogs.h"
#include "db/sqliteplus/Connection.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "tools/CDefragDlg.h"

MainDialogToolCommands::MainDialogToolCommands(CZelApp &app, CZelDlg &dialog, CSoundPlayer &sounds)
    : app_(app), dialog_(dialog), sounds_(sounds)
{
}

void MainDialogToolCommands::Options()
{
    RunOptionsDialog(app_, &sounds_, &dialog_);
    // Also after Cancel: the colour tried on the general page is put back, and an agent
    // the learner switched off is closed.
    app_.UpdateBackgroundBrush(app_.Options()[UserOption::BackgroundColor].Value());
    dialog_.RefreshView();
    if (!app_.Options()[UserOption::UseAgentVoice].Value())
        app_.Agent().SendClose();
    dialog_.Repaint();
}

void MainDialogToolCommands::Users()
{
    CSettingsChooserDialogs chooser;
    CUserManageDlg dialog(dialog_.Handle(), app_.Settings(), app_.Options(), app_.Context().uid, chooser, &dialog_);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    LearnerChange::Outcome outcome;
    if (accepted) {
        PatientLearnerStore store(dialog_.Handle(), &dialog_);
        outcome = LearnerChange(store, app_.Settings(), app_.Options(), app_.Context()).Apply(chooser);
    }
    // The learners' window may have given the learner another file, whatever its end.
    app_.RememberLearnerOptionFile();
    if (outcome.changed)
        dialog_.AfterLearnerChanged(outcome.profileMode);
}

void MainDialogToolCommands::Defrag()
{
    // VACUUM cannot run beside the level calculation's reading connection.
    CDefragDlg dialog(dialog_.Handle()->GetConnection()->FilePath(), [this] { dialog_.StopSmartLearningWork(); },
                      &dialog_);
    dialog.exec();
    if (!dialog.IsFinished())
        return;
    dialog_.UpdateQuestionCounts();
    dialog_.RefreshView();
    dialog_.RenewSmartLearningPage();
}
