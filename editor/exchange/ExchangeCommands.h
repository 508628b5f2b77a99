#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Statement.h"
#include "editor/document/PaintThrottle.h"
#include "editor/exchange/ExchangeProgress.h"

#include <QString>
#include <memory>
#include <vector>

class CProgressDlg;
class ElementImporter;
class ProgressPace;
class QStatusBar;
class QWidget;

// The editor's export and import commands: the file choosers, the wait cursor and status
// text, a progress window with a cancel button for long work (modal: while it is up, no
// other window takes input), and the messages. What was imported is left to the caller to
// show in its tree.
class ExchangeCommands
{
public:
    ExchangeCommands(QWidget *owner, sqliteplus::StatementPtr handle, QString databasePath, QString programFolder);
    ~ExchangeCommands();

    // The bar whose text says what is going on while the work runs (none: no status text).
    void SetStatusBar(QStatusBar *bar) { statusBar_ = bar; }
    // A failed import tells the reader's reason with the caption "ZelEditor7"; a caller
    // may put its own text, with its own caption, in front of the reason of a file that
    // could not be imported (not of a cancel, nor of another program's lock).
    void SetImportFailureLead(const QString &caption, const QString &lead);
    // The clock (milliseconds) by which the progress window is timed; tests give their own.
    void SetClock(PaintThrottle::Clock clock) { clock_ = std::move(clock); }
    // How long in all an import waits while another program holds the database.
    void SetPatience(int msec) { patienceMsec_ = msec; }

    // The folder an import into element eid goes to: eid itself when it is a folder (or the
    // root), else the folder holding it, the root when that cannot be found.
    static int ImportTargetFolder(const sqliteplus::StatementPtr &handle, int eid);

    // Asks for a file and writes the element to it; false on cancel or failure.
    bool ExportElement(int eid);
    // Asks for a file and imports it into the folder of element eid (ImportTargetFolder),
    // appending what was made.
    bool ImportWithDialog(int eid, std::vector<int> &created);
    // Imports the file into the folder of element eid, appending what was made (the top
    // element first); a failure is told in a message box. The import waits for another
    // program's lock with a progress window whose cancel (中止, Escape, its close button)
    // stops it, the window painting on and taking input while the work runs.
    bool ImportWithProgress(const QString &path, int eid, std::vector<int> &created);

private:
    class Busy;
    static QString RefusalText(const ElementImporter &importer, const QString &path);
    // The pace of one piece of work, shared by the reports of all its stages.
    std::shared_ptr<ProgressPace> NewPace() const;
    // Reports of one stage of the work, shown under its message in the one window of the work.
    ExchangeProgress ProgressWindow(const std::shared_ptr<ProgressPace> &pace, const QString &message);
    // One report: the window comes up when the pace says so and shows message and done of
    // total (total 0: a bar without a share); false once the maker cancelled.
    bool ShowProgress(ProgressPace &pace, const QString &message, qint64 done, qint64 total);
    QString WaitingText(qint64 waitedMsec) const;
    void CloseProgressWindow();

    QWidget *owner_;
    sqliteplus::StatementPtr handle_;
    QString databasePath_;
    QString programFolder_;
    QStatusBar *statusBar_ = nullptr;
    QString failureCaption_;
    QString failureLead_;
    std::unique_ptr<CProgressDlg> progress_;
    // What the window shows: it is set again only when a stage brings a new one.
    QString progressMessage_;
    PaintThrottle::Clock clock_ = &PaintThrottle::SteadyMilliseconds;
    int patienceMsec_ = kWritePatienceMsec;
};
