#pragma once

#include <QString>
#include <QStringList>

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
    void GenerateOptionFiles(UserOptionFiles &files);
    bool PrepareLearner(UserOptionFiles &files);
    bool ReadCommandLine(const QStringList &arguments);
    void Splash(const QString &text);

    CZelApp &app_;
    StartupPorts &ports_;
    CSettingsStartup &settings_;
    QString learnerOptionFile_;
};
