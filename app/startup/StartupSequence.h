#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QStringList>

#include <functional>

class CSettingsStartup;
class CZelApp;
class StartupPorts;
class UserOptionFiles;

enum class StartupOutcome
{
    Ready,           // the main window may open
    AnotherCopyRuns, // ended silently
    Ended,           // ended with a message or a cancelled question; nothing was saved since
};

// The study program's start-up, step by step in its fixed order, each step announced on
// the splash: the single-instance lock, the editor test, the settings, the voice and the
// agent, the database, the warm-up query, the ranking statistics, the web dictionaries,
// the pronouncing dictionary, the first run's learner, the learners' option files, the
// current learner and that learner's option file, and the command line. What it shows
// goes through the ports; what it prepares lands in the application object.
class StartupSequence
{
public:
    static const QString kEditorInstanceName;   // "ZelEditor7"
    static const QString kEditorRunningMessage;
    static const QString kNoRuntimeFolderMessage; // %1: why, naming the folder
    static const QString kWelcomeText;
    static const QString kOptionFileLoadFailedMessage;
    // %1: the database file. Followed by PatientWriteRunner::InUseText when another program
    // held the database through the patience.
    static const QString kDatabaseUnopenedMessage;
    static const QString kLearnersUnavailableMessage;
    static const QString kOldFilesLibrary;      // "ZelLib.dll"
    static const QString kOldFilesLibraryMissingMessage;
    static const QString kOldFilesExportMissingMessage;
    static constexpr int kSplashLifetimeMs = 30000;
    static constexpr int kSplashLastMs = 5000;

    StartupSequence(CZelApp &app, StartupPorts &ports, CSettingsStartup &settings);

    StartupOutcome Run(const QStringList &arguments);
    // After Ready: the option file the current learner's options were read from.
    const QString &LearnerOptionFile() const { return learnerOptionFile_; }

    // The conversion of an earlier version's files through the sibling library of the
    // program folder; true when it reported success. Its failures are told, never fatal.
    bool UpdateOldFiles();

private:
    // Ready, AnotherCopyRuns, or Ended when no lock can be made at all.
    StartupOutcome TakeInstance();
    bool EditorIsRunning();
    bool LoadSettings();
    void PrepareSpeech();
    bool OpenDatabase();
    void WarmUpDatabase();
    void LoadSharedFiles();
    void SaveSettings();
    bool ChooseFirstLearner();
    bool GenerateOptionFiles(const UserOptionFiles &files);
    bool PrepareLearner(UserOptionFiles &files);

    // Start-up's reads and writes of the database wait for another program's lock through
    // PatientWriteRunner, on a connection of their own, up to the patience in all. A read that
    // did not happen is never taken for an empty answer: start-up ends instead.
    enum class Access { Read, Write };
    using DatabaseWork = std::function<bool(const sqliteplus::StatementPtr &handle)>;
    // Waits until the database file lets readers in. False, the learner told, when another
    // program held it through the patience or the learner gave up; a file that cannot be
    // opened for another reason is left to the opening to tell.
    bool WaitForDatabase(const QString &path);
    // Runs work on the learners' rows, in one snapshot or one transaction. False, the learner
    // told that start-up ends and why, when it was not done.
    bool LearnerWorkOrEnd(Access access, const DatabaseWork &work);
    void TellEnd(const QString &text, bool inUse);
    bool ReadCommandLine(const QStringList &arguments);
    void Splash(const QString &text);

    CZelApp &app_;
    StartupPorts &ports_;
    CSettingsStartup &settings_;
    QString learnerOptionFile_;
};
