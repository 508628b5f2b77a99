#pragma once

#include "app/options/OptionFileMenu.h"
#include "app/options/OptionForm.h"

#include <QDialog>

#include <vector>

class COptionPage;
class COptionpageSkin;
class COptionpageWebdic;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTreeWidget;
struct OptionDialogServices;

// The options dialog: a tree of ten pages under a banner. It fills the pages from the
// options when it opens and, on OK, stores them, saves them to the registry and the
// learner's option file and saves the web dictionaries. An option file read through the
// "高度な設定" menu is shown in the pages and takes effect only with OK.
class COptionTreeDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 138;
    static constexpr int kTreeId = 1154;
    static constexpr int kBannerId = 1170;
    static constexpr int kHelpId = 1140;
    static constexpr int kRestoreId = 3;
    static constexpr int kAdvancedId = 1342;
    static constexpr int kOpenFileCommand = 32888;
    static constexpr int kSaveAsCommand = 32887;
    static const QString kOptionFileSaveFailed;
    static const QString kRegistrySaveFailed;
    static const QString kWebDictSaveFailed;

    COptionTreeDlg(OptionDialogServices &services, QWidget *parent = nullptr);
    ~COptionTreeDlg() override;

    // The pages, in the order of their tree items' creation.
    COptionPage *Page(int pageId) const;
    int CurrentPageId() const;
    void ShowPage(int pageId);

    // Controls to options (true) or options to controls (false); false when a value
    // cannot be stored.
    bool ExchangeOptions(bool toOptions);

    // The "高度な設定" menu, built anew for the options folder; the caller owns it.
    QMenu *BuildOptionFileMenu();
    // What a command of that menu does.
    void RunOptionFileCommand(int command);
    // Reads an option file into the pages; false, with a message, when it could not.
    bool ImportFile(const QString &path);
    // Writes the options the dialog started from into a file; false, with a message.
    bool ExportFile(const QString &path);

    void accept() override;
    void reject() override;

private:
    void BuildTree();
    void BuildPages();
    void FitToPages(QScrollArea *scroll);
    void OnRestoreDefaults();
    void OnAdvanced();
    void ChooseAndImport();
    void ChooseAndExport();
    void ApplyBackground(int colorRef);
    CUserOptions &BaseOptions() const;

    OptionDialogServices &services_;
    std::vector<COptionPage *> pages_;
    COptionpageSkin *skinPage_ = nullptr;
    COptionpageWebdic *webdicPage_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    QWidget *banner_ = nullptr;
    OptionFileMenu fileMenu_;
    ImportedOptions imported_;
};
