#pragma once

#include "platform/RunMessagePort.h"
#include "study/RunSaveWorker.h"

class CZelApp;
class StartupPorts;

// The study program's run-save worker, made once start-up has the settings, the database
// and the learner, and kept while the main window runs: it lands at once the runs an
// earlier run of the program left in the pending folder, and every study window hands it
// the end of its run. What went wrong goes to the application's error box; what the
// learner hears of a run that landed later, or still waits, to an information box under
// the program's caption.
class AppRunSaver : private RunMessageSink, private RunNoticeSink
{
public:
    AppRunSaver(CZelApp &app, StartupPorts &ports);

    RunSaveWorker &Worker() { return worker_; }

private:
    void ShowError(const QString &text) override;
    void ShowInformation(const QString &text) override;

    StartupPorts &ports_;
    RunSaveWorker worker_;
};
