#include "app/CZelApp.h"

#include "db/StudyMode.h"

#include "app/startup/AppRunSaver.h"
#include "app/startup/DatabaseBackup.h"
#include "app/startup/DatabaseOpener.h"
#include "app/startup/StartupPorts.h"
#include "app/startup/StartupSequence.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"
#include "settings/UserOptionFiles.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CProfileStore.h"
#include "settings/CSettingsStartup.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "db/ReadSnapshot.h"
#include "db/zdb3/ElementTree.h"
#include "platform/CSoundPlayer.h"
#include "platform/SpeechEngine.h"
#include "platform/ZelVorbis.h"

#include <QDateTime>
#include <QFile>

const QString CZelApp::kInstanceName = QStringLiteral("Zelvo");
const QString CZelApp::kOptionFileSaveFailedMessage = QStringLiteral("ユーザオプションファイルの保存に失敗しました。");
const QString CZelApp::kRegistrySaveFailedMessage = QStringLiteral("レジストリの保存に失敗しました。");
const QString CZelApp::kSampleSectionPath = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");
const QString CZelApp::kDictationUnavailableMessage =
    QStringLiteral("音声再生が利用できないので、ディクテーションモードで学習できません。");

CZelApp::CZelApp(CredentialStore &credentials, QString installFolder, AgentLink agent)
    : pointInfo_(credentials)
    , agent_(std::move(agent))
    , installFolder_(std::move(installFolder))
{
}

CZelApp::~CZelApp() = default;

int CZelApp::InitInstance(StartupPorts &ports, const QStringList &arguments)
{
    autorun_ = CAutorunOption();
    const int result = RunApplication(ports, arguments);
    ExitInstance();
    TracePrintf("%s\n", TraceLines::kFinished);
    return result;
}

int CZelApp::RunApplication(StartupPorts &ports, const QStringList &arguments)
{
    ports_ = &ports;
    CSettingsStartup settings(installFolder_);
    settings_ = &settings;
    StartupSequence startup(*this, ports, settings);
    const StartupOutcome outcome = startup.Run(arguments);
    if (outcome == StartupOutcome::Ready) {
        learnerOptionFile_ = startup.LearnerOptionFile();
        int activeTab = 0;
        {
            // Lands the runs an earlier run of the program left pending beside the main
            // window; at its end, a run still waiting stays pending for the next start.
            AppRunSaver runSaver(*this, ports);
            runSaver_ = &runSaver.Worker();
            activeTab = ports.RunMainDialog(*this);
            runSaver_ = nullptr;
        }
        // Nothing of it is wanted any more; the backup copies a file nobody reads.
        startupPrefetch_.Stop();
        SaveAtExit(activeTab);
    }
    ports.CloseSplash();
    settings_ = nullptr;
    ports_ = nullptr;
    return outcome == StartupOutcome::Ended ? 1 : 0;
}

void CZelApp::SaveAtExit(int activeTab)
{
    CUserOptions &options = Options();
    CSystemSettings &system = Settings();
    options[UserOption::LastSelectedTabId].Set(activeTab);

    Trace("saving user-optionfile...\n");
    // Written to the file known since start-up or the last change of learner: the database
    // may be held by another program now, and asking it would lose the learner's options.
    const UserOptionFiles files(sqliteplus::NewStatement(connection_), system, options);
    if (!files.SaveUserOptionFile(learnerOptionFile_))
        ports_->ShowMessage(kOptionFileSaveFailedMessage, QStringLiteral("ZEL"));

    Trace("saving registry entries...\n");
    // Both on the one registry file: written once.
    CProfileStore::Batch registry(system.Store());
    const bool optionsSaved = options.Save();
    const bool settingsSaved = system.Save();
    if (!registry.Commit() || !optionsSaved || !settingsSaved)
        ports_->ShowMessage(kRegistrySaveFailedMessage, QStringLiteral("ZEL"));

    // A backup that cannot be written is not news at exit: the database itself is whole.
    if (system[SystemSetting::MakeBackupFlag].Value())
        DatabaseBackup(system[SystemSetting::DatabasePath].Value()).Write(QDateTime::currentSecsSinceEpoch());

    Trace("delete temporary files...\n");
    if (!notePath_.isEmpty())
        QFile::remove(notePath_);
}

void CZelApp::RememberLearnerOptionFile()
{
    // On the window's thread, just after a window closed: a held database is not waited for.
    ReadSnapshot snapshot(connection_, kReadPatienceMsec);
    if (!snapshot.Taken())
        return;
    const QString path = UserOptionFiles(sqliteplus::NewStatement(connection_), Settings(), Options())
                             .GetUserOptionFilePath(context_.uid);
    if (!path.isEmpty())
        learnerOptionFile_ = path;
}

void CZelApp::ExitInstance()
{
    // The agent is closed whatever the options say, but only by the copy that ran: a second
    // copy that ends silently must not take the running copy's voice away.
    if (instanceMutex_.IsOwned())
        agent_.SendClose();
    instanceMutex_.Release();
}

PronounceDictionary &CZelApp::Pronounce()
{
    if (!pronounceOpened_ && settings_) {
        pronounceOpened_ = true;
        const CSystemSettings &system = Settings();
        pronounce_.Open(system[SystemSetting::ZpdDicfilePath].Value(), system[SystemSetting::ZpdIdxfilePath].Value());
    }
    return pronounce_;
}

RunSaveWorker &CZelApp::RunSaver() const
{
    Q_ASSERT(runSaver_);
    return *runSaver_;
}

CSystemSettings &CZelApp::Settings() const
{
    Q_ASSERT(settings_);
    return settings_->System();
}

CUserOptions &CZelApp::Options() const
{
    Q_ASSERT(settings_);
    return settings_->Options();
}

bool CZelApp::OpenDatabase()
{
    return DatabaseOpener(connection_, Settings(), ports_->DatabaseQuestions()).OpenDatabase();
}

bool CZelApp::ChooseDatabaseFile()
{
    return DatabaseOpener(connection_, Settings(), ports_->DatabaseQuestions()).ChooseDatabaseFile();
}

bool CZelApp::SelectSectionByPath(const QString &path)
{
    const int eid = zdb3::GetElementIdByPath(sqliteplus::NewStatement(connection_), zdb3::kRootFolderId, path);
    if (eid < 0)
        return false;
    context_.sid = eid;
    Options()[UserOption::StudyMode].Set(context_.mid);
    return true;
}

QString CZelApp::SelectStartingSection()
{
    const QString path = StartingSectionPath();
    return SelectSectionByPath(path) ? path : QString();
}

QString CZelApp::StartingSectionPath() const
{
    const QString lastSection = Options()[UserOption::LastSection].Value();
    return lastSection.isEmpty() ? kSampleSectionPath : lastSection;
}

std::optional<int> CZelApp::TakeStartupUsableCount(int sid)
{
    return startupPrefetch_.TakeUsableCount(sid, connection_.TotalChanges());
}

void CZelApp::UpdateBackgroundBrush(int colour)
{
    if (Options()[UserOption::UseOsDefaultBackgroundColor].Value())
        return;
    backgroundColor_ = colour;
}

void CZelApp::AfterMainWindowShown()
{
    startupPrefetch_.AllowWarmUp();
    if (!speechPrepared_.valid())
        speechPrepared_ = std::async(std::launch::async, &SpeechEngine::Prepare);
}

bool CZelApp::SpeakText(const QString &text, bool purge)
{
    return voice_.Speak(text, purge);
}

bool CZelApp::CheckSpeechForMode(int mid)
{
    if (!StudyMode::Of(mid).heardOnly)
        return true;
    const CUserOptions &options = Options();
    if (options[UserOption::UseVoice].Value() || options[UserOption::UseAgentVoice].Value()
        || options[UserOption::UseWavVoice].Value())
        return true;
    ports_->ShowError(kDictationUnavailableMessage);
    return false;
}

void CZelApp::StopAllSounds()
{
    SpeakText(QString(), true);
    if (soundPlayer_)
        soundPlayer_->Stop();
    zel_vorbis_stop();
}
