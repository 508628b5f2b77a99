/*
 * Passes the question menu's requests on. Speech availability and stopping go to the application
 * object, automatic speaking goes through the run's speech routing, and dictionary lookups open a
 * browser window.
 */
#include "app/MainDialogQuestionMenu.h"

#include "app/CZelApp.h"
#include "app/MainDialogRun.h"
#include "tools/CSimpleBrowserDlg.h"

MainDialogQuestionMenu::MainDialogQuestionMenu(CZelApp &app, MainDialogRun &run, QWidget *owner)
    : app_(app), run_(run), owner_(owner)
{
}

bool MainDialogQuestionMenu::SpeechAvailable() const
{
    return app_.SpeechAvailable();
}

void MainDialogQuestionMenu::AutoSpeak(const QString &text)
{
    run_.Speech().AutoSpeak(nullptr, text, true);
}

void MainDialogQuestionMenu::StopAllSounds()
{
    app_.StopAllSounds();
}

const WebDictList &MainDialogQuestionMenu::WebDicts() const
{
    return app_.WebDicts();
}

void MainDialogQuestionMenu::OpenWebDict(const QString &word, int entry)
{
    const QString address = app_.WebDicts().BuildWebDictUrl(word, entry);
    // An empty address means there is no page for that word and entry, and nothing opens.
    if (address.isEmpty())
        return;
    // The browser stays open beside the windows of the program, as long as the learner
    // wants it.
    auto *browser = new CSimpleBrowserDlg(owner_);
    // The browser deletes itself when closed, so no pointer to it is kept here.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->SetAddress(address);
    browser->show();
    browser->OnGo();
}
