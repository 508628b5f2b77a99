/*
 * Adapts the application and the main dialog to CurrentSection's two interfaces. Most calls pass
 * straight through. ChooseSection and ChooseMode run their choosers modally. FindSection reads the
 * element tree through a runner that waits for other programs' locks, and it tells the learner why
 * when the read did not succeed.
 */
#include "app/maindialog/MainDialogCurrentSectionHost.h"

#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/choosers/CTransModeDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "db/LockPatience.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"
#include "tools/PatientWriteRunner.h"

#include <QMessageBox>

MainDialogCurrentSectionHost::MainDialogCurrentSectionHost(CZelApp &app, CZelDlg &dialog) : app_(app), dialog_(dialog)
{
}

bool MainDialogCurrentSectionHost::SelectSectionByPath(const QString &path)
{
    return app_.SelectSectionByPath(path);
}

bool MainDialogCurrentSectionHost::CheckSpeechForMode(int mid)
{
    return app_.CheckSpeechForMode(mid);
}

bool MainDialogCurrentSectionHost::ChooseSection(const QString &prompt, const QString &path, int sid,
                                                 QString &chosenPath, int &chosenId)
{
    CSelectSectionDlg dialog(dialog_.Handle(), &dialog_);
    dialog.SetPrompt(prompt);
    dialog.SetRule(CSelectSectionDlg::kSetsAndFolders);
    // The current element is preselected, so the chooser opens on it.
    dialog.SetElement(path, sid);
    dialog.SetNotePath(app_.NoteFilePath());
    // Any result other than Accepted counts as a cancel and leaves chosenPath and chosenId
    // untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosenPath = dialog.ChosenPath();
    chosenId = dialog.ChosenId();
    return true;
}

CurrentSectionUi::Lookup MainDialogCurrentSectionHost::FindSection(const QString &path, int &sid)
{
    PatientWriteRunner runner(app_.Connection().FilePath(), kWritePatienceMsec, &dialog_);
    // Stays -1 unless the lookup ran and found an element.
    int found = -1;
    const PatientWriteRunner::Result result = runner.Read([&](const sqliteplus::StatementPtr &handle) {
        // A tree read that reports no id is judged by the count that follows: a negative count
        // means the tree itself could not be read, so the callback returns false.
        found = zdb3::GetElementIdByPath(handle, zdb3::kRootFolderId, path);
        // No id is no element only when the tree itself could be read: a count always
        // gives a row.
        return found >= 0 || GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM folder")) >= 0;
    });
    // Done with a negative id means Missing, because the callback returned true for it only after
    // the folder count showed the tree could be read.
    switch (result.outcome) {
    case PatientWriteRunner::Outcome::Done:
        sid = found;
        return found >= 0 ? Lookup::Found : Lookup::Missing;
    case PatientWriteRunner::Outcome::InUse:
        // InUse adds the runner's text about the other program to the read-failure message.
        QMessageBox::critical(&dialog_, QStringLiteral("ZEL7"),
                              CSelectSectionDlg::kReadFailedMessage + QStringLiteral("\n\n") +
                                  PatientWriteRunner::InUseText());
        return Lookup::Unread;
    case PatientWriteRunner::Outcome::Failed:
        // Failed falls through to the plain read-failure message below; both outcomes other than
        // Done return Unread.
        break;
    }
    QMessageBox::critical(&dialog_, QStringLiteral("ZEL7"), CSelectSectionDlg::kReadFailedMessage);
    return Lookup::Unread;
}

bool MainDialogCurrentSectionHost::ChooseMode(int &mid)
{
    CTransModeDlg dialog(&dialog_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    mid = dialog.Mode();
    return true;
}

void MainDialogCurrentSectionHost::ShowMessage(const QString &text)
{
    dialog_.ShowMessage(text);
}

void MainDialogCurrentSectionHost::CloseSplash()
{
    dialog_.CloseSplash();
}

void MainDialogCurrentSectionHost::RefreshView()
{
    dialog_.RefreshView();
}

void MainDialogCurrentSectionHost::AddFirstSectionToSmartLearning()
{
    CTabpageSmartlearning &page = *dialog_.SmartLearningPage();
    // A negative result leaves the page as it prepared itself, with no new start of its counts.
    if (page.AddSectionsToList(app_.Context().sid) < 0)
        return;
    // The list was empty when the page prepared itself: its counts and choice start again.
    page.Initialize();
}
