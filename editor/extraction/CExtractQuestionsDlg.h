#pragma once

#include "db/sqliteplus/Statement.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// "問題集の抽出・差分": makes a new set of the questions of a source set whose answers occur
// (一致モード) or do not occur (差分モード) in a reference set. After OK the caller shows the
// new set, CreatedSid, in its tree.
class CExtractQuestionsDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 188;
    static constexpr int kSourceNameId = 1047;
    static constexpr int kReferenceNameId = 1095;
    static constexpr int kOutputNameId = 1096;
    static constexpr int kMatchModeId = 1085;
    static constexpr int kDifferenceModeId = 1086;
    static constexpr int kChooseSourceId = 1094;
    static constexpr int kChooseReferenceId = 1082;
    static constexpr int kExplanationId = 1098;
    static constexpr int kModeTextId = 1099;
    static constexpr int kOutputExampleId = 1092;

    // presetSid: the set to start from as the source, or -1.
    CExtractQuestionsDlg(sqliteplus::StatementPtr handle, int presetSid, QWidget *parent = nullptr);

    int CreatedSid() const { return createdSid_; }

    void accept() override;

private:
    void ShowModeExample();
    // Lets the user pick a set; false when the choice was cancelled.
    bool ChooseSet(const QString &prompt, int &sid, QLineEdit *name);
    void ProposeOutputName();
    void Tell(const QString &text);

    sqliteplus::StatementPtr handle_;
    int sourceSid_ = -1;
    int referenceSid_ = -1;
    int createdSid_ = -1;
    QLineEdit *sourceName_;
    QLineEdit *referenceName_;
    QLineEdit *outputName_;
    QRadioButton *match_;
    QRadioButton *difference_;
    QTreeWidget *outputExample_;
    QLabel *modeText_;
};
