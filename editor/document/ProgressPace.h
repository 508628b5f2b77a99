#pragma once

#include "editor/document/PaintThrottle.h"

// When long work on the UI thread shows its progress window and brings it up to date: the
// window comes up only once the work has lasted kNoteDelayMsec on the owner's clock, so work
// that ends sooner shows none, and is then painted no more often than its throttle allows.
class ProgressPace
{
public:
    // The work starts now, by the clock.
    explicit ProgressPace(PaintThrottle::Clock clock);

    // True once the work has lasted long enough for its window to come up.
    bool OpenDue() const;
    // With the window up: true when the report made now should be painted.
    bool UpdateDue() { return updates_.Due(); }

private:
    PaintThrottle::Clock clock_;
    qint64 start_;
    PaintThrottle updates_;
};
