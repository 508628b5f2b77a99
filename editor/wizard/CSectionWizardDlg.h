#pragma once

#include "db/sqliteplus/Statement.h"
#include "editor/wizard/WizardRow.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;

// "問題集作成ウィザード": makes a question set from the English words of a text (a file, text
// typed into a box, or a web page), optionally translated by the dictionary program PDIC,
// in six pages. Nothing reaches the database before 完了, which creates the set in the root
// folder and closes the wizard; the caller then shows CreatedSid in its tree.
class CSectionWizardDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 182;
    static constexpr int kBackId = 1077;
    static constexpr int kNextId = 1078;
    static constexpr int kFinishId = 1080;
    static constexpr int kCancelId = 2;
    static constexpr int kSourceTextId = 1048;
    static constexpr int kRowListId = 1086;
    static constexpr int kPageCount = 6;

    CSectionWizardDlg(sqliteplus::StatementPtr handle, QWidget *parent = nullptr);
    ~CSectionWizardDlg() override;

    int PageIndex() const { return pageIndex_; }
    // Page index's own window: its controls are found by their ids there.
    QWidget *Page(int index) const;
    int CreatedSid() const { return createdSid_; }
    const QStringList &SourceLines() const { return sourceLines_; }
    const std::vector<WizardRow> &Rows() const { return rows_; }

    // The input page's fields, for the caller that starts from a known source.
    void SetFileSource(const QString &path);
    void SetTextSource(const QString &text);
    void SetWebSource(const QString &url);
    void SetSetName(const QString &name);
    QString SetName() const;

    // Cancel and Escape ask first.
    void reject() override;

private:
    QWidget *MakeInputPage();
    QWidget *MakeModePage();
    QWidget *MakeOptionPage();
    QWidget *MakeTranslatePage();
    QWidget *MakePropertyPage();
    QWidget *MakeFinishPage();

    void ChooseSourceKind(int kind);
    void BrowseFile();
    void OnNext();
    void OnBack();
    void OnFinish();
    void ShowPage();
    void EnterPage();
    bool LeavePage();
    bool CheckInputPage();

    bool LoadSource();
    bool FetchWebPage(const QString &url);
    void ExtractWords(bool withOptions);
    bool Translate();
    void ShowRows();
    void Tell(const QString &text);

    sqliteplus::StatementPtr handle_;
    int pageIndex_ = 0;
    int sourceKind_ = 0;
    int createdSid_ = -1;
    QStringList sourceLines_;
    std::vector<WizardRow> rows_;

    QList<QLabel *> steps_;
    QStackedWidget *pages_;
    QPushButton *back_;
    QPushButton *next_;
    QPushButton *finish_;
    QPlainTextEdit *sourceText_;
    QTreeWidget *rowList_;

    QRadioButton *fromFile_;
    QRadioButton *fromBox_;
    QRadioButton *fromWeb_;
    QLineEdit *filePath_;
    QPlainTextEdit *boxText_;
    QLineEdit *url_;
    QCheckBox *stripTags_;
    QCheckBox *skipShort_;
    QSpinBox *minLength_;
    QCheckBox *translate_;
    QCheckBox *usePdic_;
    QCheckBox *deleteUntranslated_;
    QLineEdit *setName_;
};
