#pragma once

// How long the programs wait for another program's lock on the database, in one place, so
// that waits of one kind are alike wherever they are written.

// The longest a read on the UI thread waits before the window keeps what it shows (or says
// that it waits) and reads again later: too short for anyone to see.
inline constexpr int kReadPatienceMsec = 25;
// How often a read that met the lock is tried again while the window waits for it.
inline constexpr int kRetryIntervalMsec = 250;
// A wait on a worker that a person may cancel is cut into turns this long, so that the
// cancel is seen between them.
inline constexpr int kWaitTurnMsec = 500;
// A worker that its window stops and waits for (a graph's, a list's choice) waits for the
// lock in turns this short, so that the window is never kept waiting longer.
inline constexpr int kStoppableTurnMsec = 100;
// How often a worker tells the person how far it is, or how long it has waited.
inline constexpr int kReportEveryMsec = 100;
// How long in all a save keeps trying while another program holds the database's write
// lock, before it is given up. An import holds the lock for its whole transaction (an
// import refused leaves nothing behind), which may outlast a statement's busy time-out
// several times over. Saves wait on a worker, so waiting costs nobody a frozen window;
// a save given up leaves its work to be done again. Every write that waits for the lock
// (the editor's saves and imports, the learner's writes in the study program) waits this long.
inline constexpr int kWritePatienceMsec = 60 * 1000;
// How long database work runs before its note or progress window comes up, in both
// programs: work that ends sooner shows none, and longer work is never left looking frozen.
// What the note says follows the work: waiting for another program's lock, or just long.
inline constexpr int kNoteDelayMsec = 300;
