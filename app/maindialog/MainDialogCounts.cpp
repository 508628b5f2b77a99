/*
 * Reads the main dialog's counts under a read snapshot. When the current pass has asked more
 * questions than the set now has usable, it ends that pass and reads the counts again. Each
 * database step waits at most patienceMsec for another program's lock; a lock held past that gives
 * no counts, so the caller keeps the figures it shows.
 */
#include "app/maindialog/MainDialogCounts.h"

#include "db/ReadSnapshot.h"
#include "db/ScopedBusyTimeout.h"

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

std::optional<MainDialogCountValues> MainDialogCounts::Read(bool emptySet, std::optional<int> knownUsable,
                                                            int patienceMsec) const
{
    std::optional<MainDialogCountValues> values = ReadOnce(knownUsable, patienceMsec);
    if (!values)
        return std::nullopt;
    // A negative lid means no pass is open; for example, a pass that asked 30 questions of a set
    // now cut to 20 usable is ended before anything is shown.
    if (values->pass.lid >= 0 && values->pass.usable < values->pass.asked) {
        Trace("must do delete looped-questions.\n");
        switch (EndPass(values->pass.lid, patienceMsec)) {
        case TransactionOutcome::Committed:
            // knownUsable is dropped here because the pass has just changed, so the reread takes
            // every count from the database.
            values = ReadOnce(std::nullopt, patienceMsec);
            if (!values)
                return std::nullopt;
            break;
        case TransactionOutcome::LockTaken:
            return std::nullopt;
        // A failed end keeps the first counts, so the window still has figures to show.
        case TransactionOutcome::Failed:
            Trace("delete-loooped-questions error\n");
            break;
        }
    }
    // This is applied after any ending of a pass, so an empty set offers nothing to study while
    // its asked count and totals are still shown.
    if (emptySet) {
        values->pass.usable = 0;
        values->pass.remaining = 0;
    }
    TracePrintf("%s%d\n nRemainQuestion     : %d\n%s%d\n nTotalCorrects      : %d\n nTotalIncorrects    : %d\n%s\n",
                TraceLines::kCountQuestions, values->Question(), values->Remain(), TraceLines::kCountTranslated,
                values->Translated(), values->totalCorrects, values->totalIncorrects, TraceLines::kCountsGot);
    return values;
}

std::optional<MainDialogCountValues> MainDialogCounts::ReadOnce(std::optional<int> knownUsable, int patienceMsec) const
{
    const ReadSnapshot snapshot(*handle_->GetConnection(), patienceMsec);
    if (!snapshot.Taken())
        return std::nullopt;
    SilentMessages silent;
    MainDialogCountValues values;
    values.pass = LoopPass(handle_, context_, silent).ReadCounts(knownUsable);
    // Totals are read only while a pass exists; otherwise they stay 0.
    if (values.pass.lid >= 0) {
        const SetHistoryTotals totals = RunHistory(handle_, context_).ReadTotals();
        values.totalCorrects = totals.correct;
        values.totalIncorrects = totals.wrong;
    }
    return values;
}

TransactionOutcome MainDialogCounts::EndPass(int lid, int patienceMsec) const
{
    const ScopedBusyTimeout patience(*handle_->GetConnection(), patienceMsec);
    return LoopPass::EndPass(handle_, lid);
}

int MainDialogCounts::OfferedQuestionCount(const MainDialogCountValues &counts, int defaultCount, int justStudied)
{
    // For example, 12 remaining, a default of 20, 50 usable and justStudied 10 give 10; the max
    // keeps a negative count at 0.
    int offered = std::min({counts.Remain(), defaultCount, counts.Question()});
    if (justStudied >= 0)
        offered = std::min(offered, justStudied);
    return std::max(0, offered);
}
