/*
 * Measures the work's age on the given clock from construction against kNoteDelayMsec.
 */
#include "editor/document/ProgressPace.h"

#include "db/LockPatience.h"

ProgressPace::ProgressPace(PaintThrottle::Clock clock) : clock_(std::move(clock)), start_(clock_()), updates_(clock_) {}

bool ProgressPace::OpenDue() const
{
    return clock_() - start_ >= kNoteDelayMsec;
}
