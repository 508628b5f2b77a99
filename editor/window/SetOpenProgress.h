#pragma once

#include "editor/document/ProgressPace.h"

#include <QString>
#include <memory>

class CProgressDlg;

// The progress window of a set's open or save: it comes up once the work has lasted a
// while, shows its status text and how far it has come, and stops the work when the maker
// cancels. The load runs on the UI thread inside a database statement, and a save writes
// the document's rows as they were when it started, so the window is modal: while it lets
// the event loop run, nothing else in the program can start database work or edit a set.
class SetOpenProgress
{
public:
    explicit SetOpenProgress(PaintThrottle::Clock clock);
    // Closes the window.
    ~SetOpenProgress();
    SetOpenProgress(const SetOpenProgress &) = delete;
    SetOpenProgress &operator=(const SetOpenProgress &) = delete;

    // A report of the load (done of about total steps, total 0 when not known); false once
    // the maker has cancelled.
    bool Report(const QString &text, qint64 done, qint64 total);

private:
    ProgressPace pace_;
    std::unique_ptr<CProgressDlg> window_;
};
