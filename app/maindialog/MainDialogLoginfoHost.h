#pragma once

#include "planning/loginfo/CTabpageLoginfoHost.h"

class CZelApp;
class CZelDlg;

// The log page's view of the program: the application's database, context and choice
// options, the main dialog's counts of the current set, its refresh, runs and question
// list, and the colour of a correct ratio.
class MainDialogLoginfoHost : public CTabpageLoginfoHost
{
public:
    // Both must outlive the host.
    MainDialogLoginfoHost(CZelApp &app, CZelDlg &dialog);

    sqliteplus::StatementPtr Handle() override;
    StudyContext Context() const override;
    HistoryChoiceOptions Options() const override;
    LoopPassCounts QuestionCounts() const override;
    bool IsSetEmpty() const override;
    void RefreshView() override;
    void StartStudy() override;
    void ShowQuestionList(const std::vector<int> &qids, const QString &title) override;
    QColor RateColor(double rate) const override;

private:
    CZelApp &app_;
    CZelDlg &dialog_;
};
