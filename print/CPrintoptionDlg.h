#pragma once

#include "print/PrintTemplate.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class CPrintoptionpageMargin;
class CPrintoptionpageRegion;
class CPrintoptionpageText;
class QComboBox;
class QTabWidget;

// The sheet template editor: lists the templates of the folder by name, creates, deletes
// and renames them, and edits one at a time on three pages. 適用 and OK hand the edited
// template to the sheet printer.
class CPrintoptionDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 146;
    enum Control { kCombo = 1287, kNew = 1288, kDelete = 1289, kRename = 1290, kTabs = 1304, kOk = 1, kCancel = 2,
                   kApply = 1026 };

    using ApplyPort = std::function<void(const PrintTemplate &)>;

    CPrintoptionDlg(QString folder, const PrintTemplate &current, ApplyPort apply, QWidget *parent = nullptr);

    const PrintTemplate &Working() const { return working_; }
    const QStringList &Files() const { return files_; }
    // The file of the template being edited.
    QString EditedFile() const;

    void OnNew();
    void OnDelete();
    void OnRename();
    bool OnApply();

    void accept() override;

private:
    void LoadTemplates();
    void SelectCurrent();
    bool ExchangeTemplate(bool toControls);
    bool SaveEdited();
    void ReadInto(int entry);
    void OnComboChanged(int entry);
    void ResetLists();
    QStringList ListedNames(int except = -1) const;
    void Warn(const QString &text);

    QString folder_;
    ApplyPort apply_;
    PrintTemplate working_;
    QStringList files_;
    int editedEntry_ = -1;
    QComboBox *combo_;
    QTabWidget *tabs_;
    CPrintoptionpageText *textPage_;
    CPrintoptionpageRegion *regionPage_;
    CPrintoptionpageMargin *marginPage_;
};
