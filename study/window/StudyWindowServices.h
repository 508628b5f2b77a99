#pragma once

#include "db/StudyContext.h"
#include "tools/CPdicLink.h"

#include <QString>

#include <functional>

class CSoundPlayer;
class CSystemSettings;
class CUserOptions;
class DdePdicInstallation;
class PronounceDictionary;
class QuestionContextMenuPort;
class RandomSource;
class RunMessageSink;
class RunSaveWorker;
class QWidget;
class StudyClockPort;
class StudyResultPort;
class StudySoundPort;

namespace sqliteplus { class Connection; }

// What the study window is given by the program around it. Everything is the caller's and
// outlives the window; nothing is reached through a global, so a window runs in a test as
// it runs in the program.
struct StudyWindowServices
{
    // The application's connection, whose file the trash box and the run's records are
    // written to. The window reads the questions on a connection of its own, opened on the
    // database path of the system settings.
    sqliteplus::Connection &connection;
    const CSystemSettings &system;
    // Read when the run starts; the window's place is stored back when it closes.
    CUserOptions &options;
    // The learner, set and mode the run's records belong to.
    StudyContext context;
    // The application's pronouncing dictionary; none leaves dictionary pronunciations out.
    PronounceDictionary *dictionary = nullptr;
    StudySoundPort &sound;
    // The main window's queue of sound effects, stopped when the run starts; may be none.
    CSoundPlayer *soundPlayer = nullptr;
    RunMessageSink &messages;
    // Writes the end of the run, away from the UI thread; it outlives the window, so that
    // a run waiting for another program's lock lands after the window has closed.
    RunSaveWorker &runSaver;
    StudyResultPort &result;
    RandomSource &random;
    // Shows the speech agent and sets its language and pitch for the run, when the learner
    // speaks through it (StudyAgentPreparation of the program's agent link). Empty: nothing
    // is sent.
    std::function<void(const QString &languageId, int pitch)> prepareAgent;
    // The program's voice, sound stop and web dictionaries, for the question list, the
    // search and the web dictionary lookups; none gives them no voice and no dictionary.
    QuestionContextMenuPort *questionTools = nullptr;
    // Where PDIC is registered; none reads the registration of the system.
    const DdePdicInstallation *pdic = nullptr;
    // Starts PDIC when none runs; empty starts the registered program detached.
    CPdicLink::ProgramStarter startPdic{};
    // The greeting before the first question: a second in the program, none in tests.
    int startDelayMsec = 1000;
    // Opens the program's options dialog over the window (F11); true when it was closed
    // with OK. Empty: F11 does nothing.
    std::function<bool(QWidget *owner)> openOptions{};
    // The run's clock; none gives the window its own steady and system clocks.
    StudyClockPort *clock = nullptr;
};
