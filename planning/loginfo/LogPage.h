#pragma once

#include "planning/loginfo/LogPageBar.h"
#include "planning/loginfo/LogPageSettings.h"
#include "planning/historychoice/LoopPassCounts.h"
#include "db/StudyContext.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class HistoryChoice;

// The state of the log page behind its window: the scope of the next run chosen by
// history with its parameters and question count, what each scope shows, and how typed
// values are kept in range. The window shows this state and feeds its events in.
class LogPage
{
public:
    // Radio ids by index.
    static constexpr std::array<LogScope, 3> kScopeRadios{LogScope::InOrder, LogScope::Review, LogScope::Weak};
    static constexpr std::array<ReviewKind, 3> kReviewRadios{ReviewKind::Studied, ReviewKind::Mistaken,
                                                             ReviewKind::NotStudied};

    // Control ids of the scopes' parameters.
    static constexpr int kQuestionCountCombo = 1198;
    static constexpr int kQuestionCountSpin = 1189;
    static constexpr int kAllButton = 1029;
    static constexpr int kResetButton = 1031;
    static constexpr int kTimeWindowCombo = 1196;
    static constexpr int kThresholdLabel = 1248;
    static constexpr int kThresholdCombo = 1197;
    static constexpr int kThresholdUnitLabel = 1249;
    static constexpr int kThresholdMaxLength = 5;

    // An entry of the review time window.
    struct TimeWindow
    {
        QString text;
        int hours;
    };
    static const std::vector<TimeWindow> &TimeWindows();
    // The thresholds offered, in percent; "50" is chosen at first.
    static const QStringList &Thresholds();
    static constexpr int kDefaultThresholdIndex = 4;

    // Which parameter controls a scope shows (the others' are hidden) and whether the
    // reset button may be pressed.
    struct ScopeControls
    {
        std::vector<int> shown;
        std::vector<int> hidden;
        bool resetEnabled = false;
    };

    LogPage();

    LogScope GetScopeRadio() const { return scope_; }
    // False, nothing changed, for an index outside 0..2.
    bool SetScopeRadio(int index);
    ReviewKind GetReviewRadio() const { return reviewKind_; }
    bool SetReviewRadio(int index);
    int GetTimeWindowIndex() const { return timeWindowIndex_; }
    bool SetTimeWindowIndex(int index);

    QString GetThresholdText() const { return thresholdText_; }
    // Keeps only digits and "."; a value above 100 becomes "100". The text kept.
    QString SetThresholdText(const QString &typed);

    int GetQuestionCount() const { return questionCount_; }
    void SetQuestionCount(int count) { questionCount_ = count; }
    // A typed count above what is left of the pass becomes what is left.
    void LimitQuestionCount(int remaining);
    // "all": everything left, or back to the default count when everything is chosen.
    void ToggleAllQuestions(int remaining, int defaultQuestionCount);

    LogPageSettings Settings() const;

    QString ScopeDescription() const;
    ScopeControls ControlsOfScope(const LoopPassCounts &counts) const;

    // The bar of the chosen scope: the pass's progress, or how many questions the review
    // or weak scope would choose now. The review and weak lists are asked of choice.
    LogPageBar ScopeBar(const LoopPassCounts &counts, const HistoryChoice &choice, int correctRateMode,
                        qint64 now) const;
    // The bar of the chosen scope while another program holds the database: its title and
    // the pass's progress, which the main window keeps, and for the review and weak scopes
    // the note that their count waits for the database.
    LogPageBar AwaitedScopeBar(const LoopPassCounts &counts) const;
    // "(1～40) 問題数：50" beside the question count of the in-order scope.
    static QString QuestionRangeText(const LoopPassCounts &counts);

    // The counts offered in the question count list: those that do not exceed what is left.
    static std::vector<int> QuestionCountChoices(int remaining);
    static QString FilterThresholdText(const QString &typed);

private:
    LogScope scope_ = LogScope::InOrder;
    ReviewKind reviewKind_ = ReviewKind::Studied;
    int timeWindowIndex_ = 0;
    QString thresholdText_;
    int questionCount_ = 0;
};
