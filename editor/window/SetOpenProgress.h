#pragma once

#include "editor/document/ProgressPace.h"

#include <QPointer>
#include <QString>
#include <memory>

class CProgressDlg;
class QWidget;

// The progress window of a set's open or save: it comes up once the work has lasted a
// while, shows its status text and how far it has come, and stops the work when the maker
// cancels. The load runs on the UI thread inside a database statement, and a save writes the
// document's rows as they were when it started, so while the window lets the event loop run,
// the program's main window is disabled: nothing else in the program can start database work
// or edit a set. The window is not modal, because a modal window keeps the desktop's close of
// the main window from reaching it, and the maker's close would be lost: the main window,
// closed meanwhile, stops a load itself (Stop).
class SetOpenProgress
{
public:
    SetOpenProgress(PaintThrottle::Clock clock, QWidget *mainWindow);
    // Closes the window and gives the main window back its keys and mouse.
    ~SetOpenProgress();
    SetOpenProgress(const SetOpenProgress &) = delete;
    SetOpenProgress &operator=(const SetOpenProgress &) = delete;

    // A report of the load (done of about total steps, total 0 when not known); false once
    // the maker has cancelled or the load was stopped.
    bool Report(const QString &text, qint64 done, qint64 total);
    // The load stops at its next report.
    void Stop() { stopped_ = true; }

private:
    void OpenWindow();

    ProgressPace pace_;
    QWidget *mainWindow_;
    // Where the keys went before the main window was disabled, to go there again after.
    QPointer<QWidget> focus_;
    std::unique_ptr<CProgressDlg> window_;
    bool stopped_ = false;
};
