#pragma once

#include "planning/historychoice/HistoryChoicePages.h"

class CZelDlg;

// The choice of a run's questions' view of the main dialog's pages: the active tab, the
// checked questions of the smart-learning and question history pages, and the log page's
// settings and messages.
class MainDialogHistoryChoicePages : public HistoryChoicePages
{
public:
    // The dialog must outlive the view, and its pages exist when it is asked.
    explicit MainDialogHistoryChoicePages(CZelDlg &dialog);

    int ActiveTab() const override;
    bool GetSmartLearningCheckedQuestions(std::vector<int> &out) override;
    bool GetQuestionHistoryCheckedQuestions(std::vector<int> &out) override;
    LogPageSettings ReadLogPageSettings() override;
    void ShowLogPageMessage(const QString &text) override;

private:
    CZelDlg &dialog_;
};
