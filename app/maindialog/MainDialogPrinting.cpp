#include "app/maindialog/MainDialogPrinting.h"

#include "app/CZelApp.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "db/zdb3/ElementInfo.h"
#include "db/zdb3/QuestionIds.h"
#include "print/CPrintSheetDlg.h"
#include "print/CPrintToolDlg.h"

#include <vector>

namespace {

struct PrintInputs
{
    sqliteplus::StatementPtr handle;
    std::vector<int> qids;
    PrintFolders folders;
    PhonemeSymbolTable symbols;
};

PrintInputs Gather(CZelApp &app)
{
    PrintInputs inputs;
    inputs.handle = sqliteplus::NewStatement(app.Connection());
    zdb3::GetQuestionIdsWithAnswer(inputs.handle, inputs.qids, app.Context().sid);
    CSystemSettings &settings = app.Settings();
    inputs.folders = {settings[SystemSetting::PrintTempleteFolder].Value(),
                      settings[SystemSetting::PrintCardTempleteFolder].Value()};
    // A missing table leaves it empty: pronunciations are then printed only where stored.
    inputs.symbols.Load(settings[SystemSetting::Cmu2ipaFilePath].Value());
    return inputs;
}

} // namespace

void MainDialogPrinting::OpenSheetPrinter(CZelApp &app, QWidget *owner)
{
    PrintInputs inputs = Gather(app);
    // The set's name, as the export names the set: the title, "%S" and the print job show it.
    const QString setName = zdb3::ElementInfo(inputs.handle, app.Context().sid).GetName();
    CPrintSheetDlg dialog(inputs.handle, inputs.qids, setName, inputs.folders, inputs.symbols, &app.Pronounce(),
                          owner);
    dialog.exec();
}

void MainDialogPrinting::OpenCardTool(CZelApp &app, QWidget *owner)
{
    PrintInputs inputs = Gather(app);
    CPrintToolDlg dialog(inputs.qids, inputs.handle, inputs.folders, inputs.symbols, &app.Pronounce(), owner);
    dialog.exec();
}
