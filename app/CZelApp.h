#pragma once

#include "platform/AgentLink.h"
#include "app/startup/CAutorunOption.h"
#include "app/startup/StartupPrefetch.h"
#include "app/speech/CSapiVoice.h"
#include "db/LockPatience.h"
#include "db/StudyContext.h"
#include "settings/CSystemSettings.h"
#include "db/PointInfoFile.h"
#include "db/sqliteplus/Connection.h"
#include "platform/CErrorMessage.h"
#include "platform/CSingleInstanceMutex.h"
#include "tools/PronounceDictionary.h"
#include "tools/WebDictList.h"

#include <QString>
#include <QStringList>

#include <future>
#include <optional>

class CredentialStore;
class CSettingsStartup;
class CSoundPlayer;
class CUserOptions;
class RunSaveWorker;
class StartupPorts;

// The study program's application object: it owns what the whole program shares (the
// database connection, the current study context, the ranking's point statistics, the web
// dictionaries, the pronouncing dictionary, the voice and the agent link) and runs the
// program: start-up, the main window, and the exit that saves everything and writes the
// database backups. What it shows goes through StartupPorts, so it runs without a display
// in tests. One object exists while the program runs; windows are handed what they need.
class CZelApp
{
public:
    static const QString kInstanceName;          // "Zelvo"
    static const QString kOptionFileSaveFailedMessage;
    static const QString kRegistrySaveFailedMessage;
    static const QString kDictationUnavailableMessage;
    static const QString kSampleSectionPath;

    // credentials keeps the ranking passwords; installFolder is the installation tree the
    // settings start from; agent is how the speech agent is reached.
    explicit CZelApp(CredentialStore &credentials,
                     QString installFolder = CSystemSettings::DefaultInstallFolder(), AgentLink agent = AgentLink());
    ~CZelApp();
    CZelApp(const CZelApp &) = delete;
    CZelApp &operator=(const CZelApp &) = delete;

    // How long in all start-up waits for another program's lock on the database before it
    // ends with a message (tests wait less). Set before InitInstance.
    void SetStartupPatience(int msec) { startupPatienceMsec_ = msec; }

    // Runs the whole program with these arguments (the program name excluded): start-up,
    // the main window, the exit. 0 after a normal exit and when another copy runs; 1 when
    // start-up ended before the main window.
    int InitInstance(StartupPorts &ports, const QStringList &arguments);

    sqliteplus::Connection &Connection() { return connection_; }
    StudyContext &Context() { return context_; }
    PointInfoFile &PointInfo() { return pointInfo_; }
    WebDictList &WebDicts() { return webDicts_; }
    // Read at its first use (a study run, printing): reading its index would be a good
    // share of the start-up.
    PronounceDictionary &Pronounce();
    CSapiVoice &Voice() { return voice_; }
    // Whether the program's own voice can speak; it is prepared now when it was not yet.
    bool SpeechAvailable() { return voice_.IsReady(); }
    // Starts, on threads of their own, what start-up leaves for after the main window has
    // opened: the warm-up of the question texts, and the loading of the speech engine, its
    // voices and the sound library, so that the first words spoken need not wait. Started
    // with the program, they took the cores the window's opening needed.
    void AfterMainWindowShown();
    const AgentLink &Agent() const { return agent_; }
    // The shared error box (caption "Error!").
    CErrorMessage &ErrorMessage() { return errorMessage_; }
    const CAutorunOption &Autorun() const { return autorun_; }
    // The HTML note file of the note views, deleted at exit.
    const QString &NoteFilePath() const { return notePath_; }

    // The settings and the options in force, from the settings step of start-up until the
    // end of the exit.
    bool HasSettings() const { return settings_ != nullptr; }
    CSystemSettings &Settings() const;
    CUserOptions &Options() const;

    // Opens and upgrades the database named by database-path; asks nothing.
    bool OpenDatabase();
    // Asks the learner for another database file; false when cancelled.
    bool ChooseDatabaseFile();

    // The set at that path from the root becomes current; false when there is none.
    bool SelectSectionByPath(const QString &path);
    // Makes current the set the main window starts with: the one used last, or on a first
    // run the sample set. Its path, or empty when that set does not exist.
    QString SelectStartingSection();
    // The path of that set, whether it exists or not.
    QString StartingSectionPath() const;
    // The usable question count of set sid read beside start-up, given to the main
    // window's first count of it; nothing when it must count itself.
    std::optional<int> TakeStartupUsableCount(int sid);

    // The background of the learners' windows, a colour as the options store it
    // (0x00BBGGRR); none while the system's own colour is used.
    std::optional<int> BackgroundColor() const { return backgroundColor_; }
    void UpdateBackgroundBrush(int colour);

    // Speaks with the program's own voice; false when it is unavailable.
    bool SpeakText(const QString &text, bool purge);
    // False, with its message, for dictation while no way of speaking is switched on.
    bool CheckSpeechForMode(int mid);
    // Stops the voice, the sound-effect queue and the Ogg playback.
    void StopAllSounds();
    // The main window's sound-effect queue, while that window exists.
    void SetSoundPlayer(CSoundPlayer *player) { soundPlayer_ = player; }

    // The current learner's option file, looked up now and kept: the exit writes the
    // learner's options there whatever the database is doing by then. Called when the
    // learner, the learner's file or the database may have changed; the lookup waits for
    // another program's lock no longer than the short read patience, and one that was not
    // made or finds nothing keeps the file known.
    void RememberLearnerOptionFile();
    const QString &LearnerOptionFile() const { return learnerOptionFile_; }

    // Writes the end of every study run, while the main window runs.
    RunSaveWorker &RunSaver() const;

private:
    friend class StartupSequence;

    int RunApplication(StartupPorts &ports, const QStringList &arguments);
    void SaveAtExit(int activeTab);
    void ExitInstance();

    // Declared first, so it is closed last.
    sqliteplus::Connection connection_;
    CSingleInstanceMutex instanceMutex_;
    StudyContext context_;
    CErrorMessage errorMessage_;
    PointInfoFile pointInfo_;
    WebDictList webDicts_;
    PronounceDictionary pronounce_;
    bool pronounceOpened_ = false;
    CSapiVoice voice_;
    // Waited for when the application object goes.
    std::future<void> speechPrepared_;
    AgentLink agent_;
    CAutorunOption autorun_;
    StartupPrefetch startupPrefetch_;
    QString installFolder_;
    QString notePath_;
    QString learnerOptionFile_;
    std::optional<int> backgroundColor_;
    int startupPatienceMsec_ = kWritePatienceMsec;
    CSettingsStartup *settings_ = nullptr;
    StartupPorts *ports_ = nullptr;
    CSoundPlayer *soundPlayer_ = nullptr;
    RunSaveWorker *runSaver_ = nullptr;
};
