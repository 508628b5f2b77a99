#include "app/maindialog/MainDialogCounts.h"

#include "planning/historychoice/LoopPass.h"
#include "planning/historychoice/RunHistory.h"
#include "platform/RunMessagePort.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"

#include <algorithm>

namespace {

// The pass is read here, never chosen from, so nothing it reports is shown.
class SilentMessages : public RunMessageSink
{
public:
    void ShowError(const QString &) override {}
};

} // namespace

MainDialogCounts::MainDialogCounts(sqliteplus::StatementPtr handle, const StudyContext &context)
    : handle_(std::move(handle)), context_(context)
{
}

MainDialogCountValues MainDialogCounts::Read(bool emptySet, std::optional<int> knownUsable) const
{
    SilentMessages silent;
    const LoopPass pass(handle_, context_, silent);
    MainDialogCountValues values;
    values.pass = pass.ReadCounts(knownUsable);
    if (values.pass.lid >= 0 && values.pass.usable < values.pass.asked) {
        Trace("must do delete looped-questions.\n");
        if (LoopPass::ResetLoopedQuestions(handle_, values.pass.lid))
            values.pass = pass.ReadCounts();
        else
            Trace("delete-loooped-questions error\n");
    }
    if (emptySet) {
        values.pass.usable = 0;
        values.pass.remaining = 0;
    }
    if (values.pass.lid >= 0) {
        const SetHistoryTotals totals = RunHistory(handle_, context_).ReadTotals();
        values.totalCorrects = totals.correct;
        values.totalIncorrects = totals.wrong;
    }
    TracePrintf("%s%d\n nRemainQuestion     : %d\n%s%d\n nTotalCorrects      : %d\n nTotalIncorrects    : %d\n%s\n",
                TraceLines::kCountQuestions, values.Question(), values.Remain(), TraceLines::kCountTranslated,
                values.Translated(), values.totalCorrects, values.totalIncorrects, TraceLines::kCountsGot);
    return values;
}

int MainDialogCounts::OfferedQuestionCount(const MainDialogCountValues &counts, int defaultCount, int justStudied)
{
    int offered = std::min({counts.Remain(), defaultCount, counts.Question()});
    if (justStudied >= 0)
        offered = std::min(offered, justStudied);
    return std::max(0, offered);
}
