/*
 * Opens the sheet printer or the card tool for the current set. Each gets the database file's
 * path, the set id, the two template folders from the system settings, a phoneme symbol table and
 * the pronouncing dictionary.
 */
#include "app/maindialog/MainDialogPrinting.h"

#include "app/CZelApp.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "print/CPrintSheetDlg.h"
#include "print/CPrintToolDlg.h"

namespace {

PrintFolders Folders(CZelApp &app)
{
    CSystemSettings &settings = app.Settings();
    // The print template folder comes first and the card template folder second.
    return {settings[SystemSetting::PrintTempleteFolder].Value(), settings[SystemSetting::PrintCardTempleteFolder].Value()};
}

// A missing table leaves it empty: pronunciations are then printed only where stored.
PhonemeSymbolTable Symbols(CZelApp &app)
{
    PhonemeSymbolTable symbols;
    // The table is loaded again from the configured path each time either tool opens.
    symbols.Load(app.Settings()[SystemSetting::Cmu2ipaFilePath].Value());
    return symbols;
}

} // namespace

void MainDialogPrinting::OpenSheetPrinter(CZelApp &app, QWidget *owner)
{
    CPrintSheetDlg::OpenForSet(app.Connection().FilePath(), app.Context().sid, Folders(app), Symbols(app),
                               &app.Pronounce(), owner);
}

void MainDialogPrinting::OpenCardTool(CZelApp &app, QWidget *owner)
{
    CPrintToolDlg::OpenForSet(app.Connection().FilePath(), app.Context().sid, Folders(app), Symbols(app),
                              &app.Pronounce(), owner);
}
