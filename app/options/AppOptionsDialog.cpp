/*
 * Gathers the application's options, settings, dictionaries, voice, agent and the learner's option
 * file into the services the options tree dialog works on. It then runs that dialog modally.
 */
#include "app/options/AppOptionsDialog.h"

#include "app/CZelApp.h"
#include "app/options/COptionTreeDlg.h"
#include "app/options/OptionDialogServices.h"
#include "settings/UserOptionFiles.h"

bool RunOptionsDialog(CZelApp &app, CSoundPlayer *player, QWidget *parent)
{
    // Used here only to find the current learner's option file path.
    const UserOptionFiles files(sqliteplus::NewStatement(app.Connection()), app.Settings(), app.Options());
    OptionDialogServices services{app.Options(),
                                  app.Settings(),
                                  app.WebDicts(),
                                  files.GetUserOptionFilePath(app.Context().uid),
                                  &app.Voice(),
                                  &app.Agent(),
                                  player,
                                  [&app](int colour) { app.UpdateBackgroundBrush(colour); },
                                  nullptr,
                                  {}};
    COptionTreeDlg dialog(services, parent);
    return dialog.exec() == QDialog::Accepted;
}
