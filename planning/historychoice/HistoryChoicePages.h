#pragma once

#include "planning/loginfo/LogPageSettings.h"

#include <QString>
#include <vector>

// What the main dialog offers the choice of a run's questions: which tab page is active
// and what each page has chosen. The main dialog implements it over its pages.
class HistoryChoicePages
{
public:
    // The tab pages by index.
    static constexpr int kSetTab = 0;
    static constexpr int kLogTab = 1;
    static constexpr int kQuestionHistoryTab = 2;
    static constexpr int kRankingTab = 3;
    static constexpr int kSmartLearningTab = 4;

    virtual ~HistoryChoicePages() = default;

    virtual int ActiveTab() const = 0;
    // The smart-learning page's checked questions, already in the order the learner's
    // options ask for; false when there are none.
    virtual bool GetSmartLearningCheckedQuestions(std::vector<int> &out) = 0;
    // The question history page's checked questions; false when there are none.
    virtual bool GetQuestionHistoryCheckedQuestions(std::vector<int> &out) = 0;
    // The log page's controls, read into its members first.
    virtual LogPageSettings ReadLogPageSettings() = 0;
    // A message box on the log page with the caption "ZEL7".
    virtual void ShowLogPageMessage(const QString &text) = 0;
};
