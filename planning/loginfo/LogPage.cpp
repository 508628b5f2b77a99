/*
 * Holds the log page's choices (scope, review kind, time window index, threshold text and question
 * count) and turns them into settings, descriptions, control visibility and bar contents for the
 * window. The index setters reject indexes outside their tables and leave state unchanged, so the
 * TimeWindows().at lookups in Settings and ScopeDescription stay in range. ScopeBar counts the
 * review or weak questions by asking HistoryChoice for their lists. AwaitedScopeBar builds the
 * same bar without the database: it keeps the in-order progress and puts a note in place of the
 * review and weak counts.
 */
#include "planning/loginfo/LogPage.h"

#include "db/SqlFormat.h"
#include "planning/historychoice/HistoryChoice.h"
#include "planning/loginfo/LogPageTexts.h"

#include <algorithm>

namespace {

// Appended after the time window phrase in ScopeDescription; None yields empty text.
QString ReviewDescription(ReviewKind kind)
{
    switch (kind) {
    case ReviewKind::Studied:
        return QStringLiteral("学習した問題を復習します");
    case ReviewKind::Mistaken:
        return QStringLiteral("間違えた問題を復習します");
    case ReviewKind::NotStudied:
        return QStringLiteral("学習していない問題を復習します");
    case ReviewKind::None:
        break;
    }
    return {};
}

// Studied and None share the Studied fill.
LogPageBar::Fill ReviewFill(ReviewKind kind)
{
    switch (kind) {
    case ReviewKind::Mistaken:
        return LogPageBar::Fill::Mistaken;
    case ReviewKind::NotStudied:
        return LogPageBar::Fill::NotStudied;
    case ReviewKind::Studied:
    case ReviewKind::None:
        break;
    }
    return LogPageBar::Fill::Studied;
}

// The review list mixes the review radio ids, as the enum values are those ids, with the time
// window combo's id.
std::vector<int> ParameterControls(LogScope scope)
{
    switch (scope) {
    case LogScope::InOrder:
        return {LogPage::kQuestionCountCombo, LogPage::kQuestionCountSpin, LogPage::kAllButton,
                LogPage::kResetButton};
    case LogScope::Review:
        return {int(ReviewKind::Studied), int(ReviewKind::Mistaken), int(ReviewKind::NotStudied),
                LogPage::kTimeWindowCombo};
    case LogScope::Weak:
        return {LogPage::kThresholdLabel, LogPage::kThresholdCombo, LogPage::kThresholdUnitLabel};
    case LogScope::None:
        break;
    }
    return {};
}

} // namespace

// Table order is the combo order; index 0, zero hours, is the initial choice.
const std::vector<LogPage::TimeWindow> &LogPage::TimeWindows()
{
    static const std::vector<TimeWindow> windows = {
        {QStringLiteral("前回に"), 0},          {QStringLiteral("24時間以内に"), 24},
        {QStringLiteral("２日間以内に"), 48},   {QStringLiteral("３日間以内に"), 72},
        {QStringLiteral("４日間以内に"), 96},   {QStringLiteral("５日間以内に"), 120},
        {QStringLiteral("１週間以内に"), 168},  {QStringLiteral("１ヶ月以内に"), 720},
    };
    return windows;
}

const QStringList &LogPage::Thresholds()
{
    // Descending order; the default index refers to a position in this list.
    static const QStringList thresholds = {
        QStringLiteral("90"), QStringLiteral("80"), QStringLiteral("70"), QStringLiteral("60"), QStringLiteral("50"),
        QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("20"), QStringLiteral("10"),
    };
    return thresholds;
}

// The threshold starts at the default entry rather than empty.
LogPage::LogPage() : thresholdText_(Thresholds().at(kDefaultThresholdIndex))
{
}

bool LogPage::SetScopeRadio(int index)
{
    if (index < 0 || index >= int(kScopeRadios.size()))
        return false;
    scope_ = kScopeRadios[size_t(index)];
    return true;
}

bool LogPage::SetReviewRadio(int index)
{
    if (index < 0 || index >= int(kReviewRadios.size()))
        return false;
    reviewKind_ = kReviewRadios[size_t(index)];
    return true;
}

bool LogPage::SetTimeWindowIndex(int index)
{
    if (index < 0 || index >= int(TimeWindows().size()))
        return false;
    timeWindowIndex_ = index;
    return true;
}

// Example: "12.5%" keeps "12.5", "7a5" keeps "75", and "150" becomes "100"; only the parsed value
// of the kept text decides the cap.
QString LogPage::FilterThresholdText(const QString &typed)
{
    QString kept;
    for (QChar c : typed) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept += c;
    }
    if (HistoryChoice::ParseThreshold(kept) > 100)
        return QStringLiteral("100");
    return kept;
}

QString LogPage::SetThresholdText(const QString &typed)
{
    thresholdText_ = FilterThresholdText(typed);
    return thresholdText_;
}

void LogPage::LimitQuestionCount(int remaining)
{
    // Only lowers the count: 50 with 30 remaining becomes 30, while 20 stays 20.
    questionCount_ = std::min(questionCount_, remaining);
}

void LogPage::ToggleAllQuestions(int remaining, int defaultQuestionCount)
{
    // Example with default 20 and 40 remaining: 20 becomes 40, and pressing again turns 40 back
    // into 20; with only 15 remaining, 15 stays 15.
    questionCount_ = questionCount_ < remaining ? remaining : std::min(remaining, defaultQuestionCount);
}

LogPageSettings LogPage::Settings() const
{
    LogPageSettings settings;
    settings.scope = scope_;
    settings.reviewKind = reviewKind_;
    // Hours of the entry at the stored index.
    settings.windowHours = TimeWindows().at(size_t(timeWindowIndex_)).hours;
    settings.thresholdText = thresholdText_;
    settings.questionCount = questionCount_;
    return settings;
}

QString LogPage::ScopeDescription() const
{
    switch (scope_) {
    case LogScope::InOrder:
        return QStringLiteral("問題を順番に学習します");
    case LogScope::Review:
        // The window phrase followed by the review kind's phrase.
        return TimeWindows().at(size_t(timeWindowIndex_)).text + ReviewDescription(reviewKind_);
    case LogScope::Weak:
        return QStringLiteral("正解率の低い問題を重点的に学習します");
    case LogScope::None:
        break;
    }
    return {};
}

LogPage::ScopeControls LogPage::ControlsOfScope(const LoopPassCounts &counts) const
{
    ScopeControls controls;
    // Each scope's ids go to exactly one list: shown for the current scope, hidden for the others,
    // so with None everything is hidden.
    for (LogScope scope : kScopeRadios) {
        std::vector<int> ids = ParameterControls(scope);
        std::vector<int> &into = scope == scope_ ? controls.shown : controls.hidden;
        into.insert(into.end(), ids.begin(), ids.end());
    }
    // Reset is offered only in the in-order scope, after at least one question of the pass has
    // been asked.
    controls.resetEnabled = scope_ == LogScope::InOrder && counts.asked > 0;
    return controls;
}

LogPageBar LogPage::ScopeBar(const LoopPassCounts &counts, const HistoryChoice &choice, int correctRateMode,
                             qint64 now) const
{
    LogPageBar bar;
    // The total is the usable question count in every scope.
    bar.total = counts.usable;
    std::vector<int> chosen;
    switch (scope_) {
    case LogScope::InOrder:
        // Shows the pass being worked on: two finished passes give 3.
        bar.title = SqlFormatArgs(u"進行状況 [%d回目]", counts.finishedPasses + 1);
        bar.count = counts.asked;
        bar.fill = LogPageBar::Fill::Progress;
        break;
    case LogScope::Review:
        // The window hours come from Settings, which is the same table entry the description uses.
        choice.SelectReviewQuestions(chosen, reviewKind_, Settings().windowHours, now);
        bar.title = QStringLiteral("該当する問題：");
        bar.count = int(chosen.size());
        bar.fill = ReviewFill(reviewKind_);
        break;
    case LogScope::Weak:
        choice.SelectLowRateQuestions(chosen, thresholdText_, correctRateMode);
        bar.title = QStringLiteral("該当する問題：");
        bar.count = int(chosen.size());
        bar.fill = LogPageBar::Fill::ByRate;
        // The typed percent as a fraction, "50" giving 0.5, for the ByRate colour.
        bar.rate = HistoryChoice::ParseThreshold(thresholdText_) / 100.0;
        break;
    case LogScope::None:
        break;
    }
    return bar;
}

LogPageBar LogPage::AwaitedScopeBar(const LoopPassCounts &counts) const
{
    LogPageBar bar;
    bar.total = counts.usable;
    // In-order and None return early; review and weak fall through to the shared title and note
    // below.
    switch (scope_) {
    case LogScope::InOrder:
        bar.title = SqlFormatArgs(u"進行状況 [%d回目]", counts.finishedPasses + 1);
        bar.count = counts.asked;
        bar.fill = LogPageBar::Fill::Progress;
        return bar;
    case LogScope::Review:
        bar.fill = ReviewFill(reviewKind_);
        break;
    case LogScope::Weak:
        bar.fill = LogPageBar::Fill::ByRate;
        bar.rate = HistoryChoice::ParseThreshold(thresholdText_) / 100.0;
        break;
    case LogScope::None:
        // An empty title makes the bar widget draw no bar.
        return bar;
    }
    bar.title = QStringLiteral("該当する問題：");
    bar.note = LogPageTexts::kBarAwaited;
    return bar;
}

QString LogPage::QuestionRangeText(const LoopPassCounts &counts)
{
    // The range starts at 1, or at 0 when there are no usable questions, and ends at the remaining
    // count.
    return SqlFormatArgs(u"(%d～%d) 問題数：%d", counts.usable > 0 ? 1 : 0, counts.remaining, counts.usable);
}

std::vector<int> LogPage::QuestionCountChoices(int remaining)
{
    std::vector<int> choices;
    // Example: 60 remaining offers 10, 20, 30 and 50; fewer than 10 remaining offers none.
    for (int count : {10, 20, 30, 50, 75, 100, 150, 200}) {
        if (count <= remaining)
            choices.push_back(count);
    }
    return choices;
}
