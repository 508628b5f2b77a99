/*
 * Carries out the main window's file menu commands on the application, the window and the run
 * helper it was built with. EditSets saves options and settings, starts the editor and waits for
 * it with the window disabled and minimised, then reloads settings, options and the database
 * before refreshing the view. Making a set from questions and exporting both take the run's
 * question choice from the window, and stop with the busy message when the database is held.
 * CreateShortcutForCurrent stores the current set's path in shortcutTarget_, and CreateShortcut
 * uses whatever path was stored last.
 */
#include "app/maindialog/MainDialogFileCommands.h"

#include "app/CZelApp.h"
#include "app/choosers/CInputNewSectionNameDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/EditorProcess.h"
#include "app/maindialog/MainDialogRun.h"
#include "app/maindialog/SetFromQuestions.h"
#include "app/shortcuts/DesktopShortcutCommand.h"
#include "app/shortcuts/DesktopShortcutDialogs.h"
#include "app/startup/DatabaseLookups.h"
#include "db/LockPatience.h"
#include "db/sqliteplus/Connection.h"
#include "planning/historychoice/HistoryChoiceCollector.h"
#include "planning/loginfo/LogPageTexts.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "tools/CQuestionExportDlg.h"
#include "tools/CSearchDlg.h"
#include "tools/CTrashBoxDlg.h"
#include "tools/PatientWriteRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>

MainDialogFileCommands::MainDialogFileCommands(CZelApp &app, CZelDlg &dialog, MainDialogRun &run)
    : app_(app), dialog_(dialog), run_(run)
{
}

void MainDialogFileCommands::EditSets()
{
    // Both are written before the editor starts so that it reads the current values; if the editor
    // fails to start they stay saved and nothing else changes.
    app_.Options().Save();
    app_.Settings().Save();
    EditorProcess editor(QCoreApplication::applicationDirPath());
    if (!editor.Start())
        return;
    dialog_.SetTitle(QStringLiteral("<< 待機中 - ZelEditor の終了を待機しています >>"));
    // The window stays disabled while the editor runs, so no command can act on sets the editor is
    // changing.
    dialog_.setEnabled(false);
    dialog_.showMinimized();
    // Control returns here only after WaitForEnd, so every step below runs once the editor is
    // done.
    editor.WaitForEnd();

    dialog_.SetTitle(QStringLiteral("<< 更新項目の再読込中です >>"));
    dialog_.showNormal();
    dialog_.setEnabled(true);
    // Settings and options are loaded quietly, then ReloadDatabase reopens the database and lets
    // the window rebuild on it, since the current set may be gone.
    app_.Settings().LoadQuiet();
    app_.Options().LoadQuiet();
    ReloadDatabase();
    // With no argument, SetTitle puts the usual title back over the two waiting titles.
    dialog_.SetTitle();
    dialog_.RefreshView();
}

void MainDialogFileCommands::OpenTrashBox()
{
    CTrashBoxDlg dialog(dialog_.Handle(), &dialog_);
    dialog.exec();
    // Restored questions count again.
    dialog_.RefreshView();
}

void MainDialogFileCommands::CreateSetFromQuestions()
{
    // The sid is read before the name dialog opens, so the new set is tied to the set that was
    // current when the command started.
    const int sid = app_.Context().sid;
    // The name offered is the one the window shows: read again, a held database would
    // make it empty.
    CInputNewSectionNameDlg nameDialog(
        SetFromQuestions::ProposedName(dialog_.Current().Path().section(QLatin1Char('/'), -1),
                                       QDateTime::currentSecsSinceEpoch()),
        &dialog_);
    if (nameDialog.exec() != QDialog::Accepted)
        return;
    std::vector<int> qids;
    // Only a held database stops here. Any other result goes on to Make with qids as collected.
    if (dialog_.CollectQuestionsForRun(qids) == RunChoice::DatabaseHeld) {
        dialog_.ShowMessage(LogPageTexts::kDatabaseBusy);
        return;
    }
    // The runner is given the database file's path and kWritePatienceMsec as its patience for a
    // locked database.
    PatientWriteRunner runner(dialog_.Handle()->GetConnection()->FilePath(), kWritePatienceMsec, &dialog_);
    // Make gets two callbacks. The first asks a Yes/No question and returns true only for Yes; the
    // second shows a message in the window.
    SetFromQuestions().Make(
        runner, sid, nameDialog.Name(), qids,
        [this](const QString &confirmation) {
            return QMessageBox::question(&dialog_, QStringLiteral("ZEL7"), confirmation,
                                         QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        },
        [this](const QString &text) { dialog_.ShowMessage(text); });
}

void MainDialogFileCommands::Export()
{
    const int sid = app_.Context().sid;
    QuestionExportPort port;
    // The export dialog calls this to get its questions. It returns true only for
    // RunChoice::Chosen, and shows the busy message first when the database is held.
    port.collectForRun = [this](std::vector<int> &qids) {
        const RunChoice choice = dialog_.CollectQuestionsForRun(qids);
        if (choice == RunChoice::DatabaseHeld)
            dialog_.ShowMessage(LogPageTexts::kDatabaseBusy);
        return choice == RunChoice::Chosen;
    };
    port.preview = [this](const std::vector<int> &qids) {
        // The list's title is the element name, looked up again from the context's sid on each
        // preview.
        dialog_.ShowQuestionList(qids, GetElementName(dialog_.Handle(), app_.Context().sid));
    };
    port.speak = [this](const QString &text, const QString &path) { return app_.Voice().SpeakToFile(text, path); };
    CQuestionExportDlg dialog(dialog_.Handle(), sid, GetElementName(dialog_.Handle(), sid), port, &dialog_);
    dialog.exec();
}

void MainDialogFileCommands::Search()
{
    CSearchDlg dialog(dialog_.Handle(), run_.QuestionMenu(), app_.Settings()[SystemSetting::WavVoiceFolder].Value(),
                      &dialog_);
    dialog.exec();
}

void MainDialogFileCommands::CreateShortcutForCurrent()
{
    // For an empty set, shortcutTarget_ keeps its earlier value and no dialog opens.
    if (dialog_.Current().IsEmptySet())
        return;
    shortcutTarget_ = dialog_.Current().Path();
    CreateShortcut();
}

void MainDialogFileCommands::CreateShortcut()
{
    DesktopShortcutDialogs dialogs(&dialog_);
    // The stored path is passed together with the window's current question count.
    DesktopShortcutCommand::ForThisProgram().Run(shortcutTarget_, dialog_.Counts().Question(), dialogs);
}

void MainDialogFileCommands::ReloadDatabase()
{
    // The steps run in this order: the database is opened, the learner option file is remembered,
    // and then the window is told so it rebuilds on the new connection.
    app_.OpenDatabase();
    app_.RememberLearnerOptionFile();
    dialog_.AfterDatabaseReopened();
}
