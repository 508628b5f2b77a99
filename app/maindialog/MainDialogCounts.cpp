#include "app/maindialog/MainDialogCounts.h"

#include "planning/historychoice/LoopPass.h"
#include "planning/historychoice/RunHistory.h"
#include "platform/RunMessagePort.h"

#include <algorithm>
#include <cstdio>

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
        std::fputs("must do delete looped-questions.\n", stdout);
        if (LoopPass::ResetLoopedQuestions(handle_, values.pass.lid))
            values.pass = pass.ReadCounts();
        else
            std::fputs("delete-loooped-questions error\n", stdout);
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
    std::printf(" nQuestion           : %d\n nRemainQuestion     : %d\n nTranslatedQuestion : %d\n"
                " nTotalCorrects      : %d\n nTotalIncorrects    : %d\ngot.\n",
                values.Question(), values.Remain(), values.Translated(), values.totalCorrects,
                values.totalIncorrects);
    std::fflush(stdout);
    return values;
}

int MainDialogCounts::OfferedQuestionCount(const MainDialogCountValues &counts, int defaultCount, int justStudied)
{
    int offered = std::min({counts.Remain(), defaultCount, counts.Question()});
    if (justStudied >= 0)
        offered = std::min(offered, justStudied);
    return std::max(0, offered);
}
