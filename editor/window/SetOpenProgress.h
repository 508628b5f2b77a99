#pragma once

#include "editor/document/ProgressPace.h"

#include <QString>
#include <memory>

class CProgressDlg;

// The progress window of a set's open: it comes up once the open has lasted a while, shows
// the load's status text and how far it has come, and stops the load when the maker cancels.
// The load runs on the UI thread inside a database statement, so the window is modal: while
// it lets the event loop run, nothing else in the program can start database work.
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
