#pragma once

#include "platform/IBusEngine.h"

#include <QList>
#include <QString>

// Which IBus engine turns Japanese input on or off. IBus has no on and off of its own: each
// engine is one way of typing. "On" is a Japanese engine, "off" a keyboard engine, and the
// learner's own choices come first: the last engine of each kind found in use while the
// program runs (the learner's own pick, or the one this program switched to) is the one to
// go back to. Before one has been seen, the daemon's engines decide: for on, the Japanese
// engine of highest rank; for off, the keyboard engine of highest rank among the Japanese
// keyboards, else among all; between equal ranks, the first listed.
class IBusEngineChoice
{
public:
    // Remembers the engine in use as the learner's engine of its kind.
    void Notice(const IBusEngine &inUse);

    // The remembered engine for on (open) or off; empty before one has been seen.
    QString Remembered(bool open) const;

    // The engine of engines for on or off by rank, as above; empty when none is of that kind.
    static QString ByRank(bool open, const QList<IBusEngine> &engines);

private:
    QString japanese_;
    QString keyboard_;
};
