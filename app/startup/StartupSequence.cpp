#include "app/startup/StartupSequence.h"

#include "app/CZelApp.h"
#include "app/startup/CommandLine.h"
#include "app/startup/DatabaseOpener.h"
#include "app/startup/StartupPorts.h"
#include "app/learners/UserLookups.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"
#include "settings/UserOptionFiles.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CSettingsStartup.h"
#include "settings/CStringSettingItem.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/Learners.h"
#include "platform/HtmlNoteFile.h"
#include "platform/RuntimeDir.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdlib>
#include <ctime>
#include <vector>

const QString StartupSequence::kEditorInstanceName = QStringLiteral("ZelEditor7");
const QString StartupSequence::kEditorRunningMessage =
    QStringLiteral("ZelEditor を終了させてから ZEL を起動してください。");
const QString StartupSequence::kNoRuntimeFolderMessage =
    QStringLiteral("作業用フォルダを用意できないため、ZEL を起動できません。\n%1");
const QString StartupSequence::kWelcomeText = QStringLiteral(
    "Zelvo をご利用いただきありがとうございます。\n\n"
    "まず最初に利用者を登録する必要があります。（履歴の作成時に利用されます）\n"
    "次に表示される画面で、利用者名を入力し、OKボタンを押してください。\n"
    "（次回からこの画面は表示されません。）");
const QString StartupSequence::kOptionFileLoadFailedMessage =
    QStringLiteral("ユーザオプションファイルの読み込みに失敗しました。");
const QString StartupSequence::kOldFilesLibrary = QStringLiteral("ZelLib.dll");
const QString StartupSequence::kOldFilesLibraryMissingMessage = QStringLiteral("ZelLib.dll が見つかりません");
const QString StartupSequence::kOldFilesExportMissingMessage =
    QStringLiteral("UpdateOldLogfile 関数を取得できませんでした。");

namespace {

const QString kZelCaption = QStringLiteral("ZEL");

} // namespace

StartupSequence::StartupSequence(CZelApp &app, StartupPorts &ports, CSettingsStartup &settings)
    : app_(app), ports_(ports), settings_(settings)
{
}

StartupOutcome StartupSequence::Run(const QStringList &arguments)
{
    const StartupOutcome instance = TakeInstance();
    if (instance != StartupOutcome::Ready)
        return instance;
    if (EditorIsRunning()) {
        ports_.ShowMessage(kEditorRunningMessage, kZelCaption);
        return StartupOutcome::Ended;
    }
    std::srand(unsigned(std::time(nullptr)));

    ports_.CreateSplash();
    ports_.CloseSplashAfter(kSplashLifetimeMs);
    Splash(QLatin1String(TraceLines::kPreparingRegistry));
    if (!LoadSettings())
        return StartupOutcome::Ended;
    PrepareSpeech();
    app_.notePath_ = HtmlNoteFile::DefaultPath();
    if (!OpenDatabase())
        return StartupOutcome::Ended;
    WarmUpDatabase();
    LoadSharedFiles();
    SaveSettings();
    if (!ChooseFirstLearner())
        return StartupOutcome::Ended;

    UserOptionFiles files(sqliteplus::NewStatement(app_.connection_), settings_.System(), settings_.Options());
    GenerateOptionFiles(files);
    if (!PrepareLearner(files))
        return StartupOutcome::Ended;

    Splash(QStringLiteral("Preparing user mode..."));
    app_.context_.mid = settings_.Options()[UserOption::StudyMode].Value();
    Splash(QStringLiteral("Updating database..."));
    app_.UpdateBackgroundBrush(settings_.Options()[UserOption::BackgroundColor].Value());
    ports_.CloseSplashAfter(kSplashLastMs);
    if (!ReadCommandLine(arguments))
        return StartupOutcome::Ended;
    return StartupOutcome::Ready;
}

StartupOutcome StartupSequence::TakeInstance()
{
    if (app_.instanceMutex_.Acquire(CZelApp::kInstanceName))
        return StartupOutcome::Ready;
    if (CSingleInstanceMutex::IsHeldElsewhere(CZelApp::kInstanceName))
        return StartupOutcome::AnotherCopyRuns;
    // A lock that cannot even be made is no running copy: the learner is told which folder
    // is missing, and the program ends with a failure.
    QString reason;
    const QString folder = RuntimeDir::Path(&reason);
    if (reason.isEmpty())
        reason = QStringLiteral("%1 にロックファイルを作成できません。").arg(folder);
    TraceErrorPrintf("single instance lock : %s\n", qPrintable(reason));
    ports_.ShowMessage(kNoRuntimeFolderMessage.arg(reason), kZelCaption);
    return StartupOutcome::Ended;
}

bool StartupSequence::EditorIsRunning()
{
    // Taken and given back at once: only whether the editor holds it matters.
    CSingleInstanceMutex editor;
    if (!editor.Acquire(kEditorInstanceName))
        return true;
    editor.ReleaseAndClose();
    return false;
}

bool StartupSequence::LoadSettings()
{
    CSettingsChooser &questions = ports_.SettingsQuestions();
    if (!settings_.OpenStore(questions))
        return false;
    Splash(QStringLiteral("Loading registry(system)"));
    if (!settings_.LoadSystemSettings(questions))
        return false;
    Splash(QStringLiteral("Loading registry(user)"));
    if (!settings_.LoadUserOptions(questions))
        return false;
    Trace(QStringLiteral("next : check registry-entries\n"));
    Splash(QStringLiteral("Checking options"));
    return true;
}

void StartupSequence::PrepareSpeech()
{
    const CUserOptions &options = settings_.Options();
    Trace(QStringLiteral("next : speech-engine5 initialization\n"));
    Splash(QStringLiteral("Initializing speech engines (1/2)"));
    // The engine itself is loaded once the main window has opened (CZelApp::
    // AfterMainWindowShown), or at the first word spoken before that.
    CSapiVoice &voice = app_.voice_;
    voice.InitAtFirstUse(options[UserOption::Voice5Id].Value(), options[UserOption::VoiceFormat].Value());
    voice.SetRate(options[UserOption::VoiceRate].Value());
    voice.SetVolume(options[UserOption::VoiceVolume].Value());
    voice.SetOutputFormat(CSapiVoice::kStartupStreamFormat);
    Trace(QStringLiteral("next : speech-engine4 initialization\n"));
    Splash(QStringLiteral("Initializing speech engines (2/2)"));
    // Without the agent, texts are spoken by the program's own voice; nothing to tell.
    if (options[UserOption::UseAgentVoice].Value())
        app_.agent_.EnsureAgentRunning();
}

bool StartupSequence::OpenDatabase()
{
    Splash(QStringLiteral("Loading database..."));
    DatabaseOpener opener(app_.connection_, settings_.System(), ports_.DatabaseQuestions());
    if (opener.OpenDatabase())
        return true;
    ports_.HideSplash();
    if (!opener.AskUntilOpen()) {
        ports_.CloseSplash();
        return false;
    }
    ports_.ShowSplash();
    return true;
}

void StartupSequence::WarmUpDatabase()
{
    Splash(QStringLiteral("Preparing database..."));
    // The first count of the starting set runs beside the rest of start-up, which would
    // otherwise wait for it; the warm-up follows once the main window has shown.
    app_.startupPrefetch_.Start(app_.connection_.FilePath(), app_.StartingSectionPath(),
                                app_.connection_.TotalChanges());
}

void StartupSequence::LoadSharedFiles()
{
    const CSystemSettings &system = settings_.System();
    Splash(QStringLiteral("Loading internet-ranking info..."));
    // A missing or foreign file only leaves the list empty; a damaged one loses records,
    // which the learner is told.
    PointInfoFile &points = app_.pointInfo_;
    if (points.Load(system[SystemSetting::IrankDatafilePath].Value()) && points.IsDamaged()) {
        ports_.HideSplash();
        ports_.ShowMessage(points.DamageMessage(), kZelCaption);
        ports_.ShowSplash();
    }
    Splash(QStringLiteral("Loading webdic-inifile..."));
    app_.webDicts_.LoadWebDictList(system[SystemSetting::WebdicInifilePath].Value());
    // The dictionary itself is read at its first use (CZelApp::Pronounce).
    Splash(QStringLiteral("Loading pronounce dictionary..."));
}

void StartupSequence::SaveSettings()
{
    Trace(QStringLiteral("killed the splach-screen-thread\n"));
    Splash(QStringLiteral("Saving registry data(system)..."));
    // Saved again at exit, where a failure is told. Both go to the registry file in one write.
    CProfileStore::Batch registry(settings_.Store());
    if (!settings_.System().Save())
        TraceError("saving registry entries (system) failed\n");
    Splash(QStringLiteral("Saving registry data(user)..."));
    if (!settings_.Options().Save())
        TraceError("saving registry entries (user) failed\n");
    if (!registry.Commit())
        TraceError("saving registry entries failed\n");
}

bool StartupSequence::UpdateOldFiles()
{
    QLibrary library(QCoreApplication::applicationDirPath() + u'/' + kOldFilesLibrary);
    if (!library.load()) {
        ports_.ShowMessage(kOldFilesLibraryMissingMessage, QString());
        return false;
    }
    using UpdateFunction = int (*)(int, int, int);
    const auto update = reinterpret_cast<UpdateFunction>(library.resolve("UpdateOldFiles"));
    if (!update) {
        ports_.ShowMessage(kOldFilesExportMissingMessage, QString());
        library.unload();
        return false;
    }
    const int result = update(0, 0, 0);
    library.unload();
    return result == 0 || result == 1;
}

bool StartupSequence::ChooseFirstLearner()
{
    CSystemSettings &system = settings_.System();
    CStringSettingItem &userName = system[SystemSetting::UserName];
    if (userName.Value().isEmpty()) {
        TracePrintf("%s\n", TraceLines::kOldDbUpdate);
        ports_.CloseSplash();
        UpdateOldFiles();
    }
    if (!userName.Value().isEmpty())
        return true;
    ports_.CloseSplash();
    ports_.ShowWelcome(kWelcomeText);
    QString chosen;
    if (!ports_.ChooseUserName(GetAllUserNames(sqliteplus::NewStatement(app_.connection_)), chosen))
        return false;
    userName.Set(chosen);
    if (!system.Save())
        TraceError("saving registry entries (system) failed\n");
    return true;
}

void StartupSequence::GenerateOptionFiles(UserOptionFiles &files)
{
    CBoolSettingItem &generated = settings_.System()[SystemSetting::UserOptionfileGenerated];
    if (generated.Value())
        return;
    Splash(QStringLiteral("Generating user's option files..."));
    std::vector<int> uids;
    zdb3::GetUserIds(sqliteplus::NewStatement(app_.connection_), uids);
    for (int uid : uids) {
        TracePrintf("user id : %d\n", uid);
        files.CreateUserOptionFile(uid);
    }
    generated.Set(true);
}

bool StartupSequence::PrepareLearner(UserOptionFiles &files)
{
    Splash(QStringLiteral("Preparing user info..."));
    const QString name = settings_.System()[SystemSetting::UserName].Value();
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(app_.connection_);
    int uid = zdb3::GetUserIdByName(handle, name);
    if (uid < 0) {
        uid = zdb3::AddUser(handle, name);
        if (uid >= 0)
            files.AssignNewUserOptionFile(uid);
    }
    app_.context_.uid = uid;

    Splash(QStringLiteral("Loading user-optionfile"));
    QString path = files.GetUserOptionFilePath(uid);
    // A learner whose profile names no file (the upgrade to 8.3 leaves every learner so, and
    // a database chosen from elsewhere may) would otherwise stop every start-up here.
    if (path.isEmpty() && uid >= 0 && files.CreateUserOptionFile(uid))
        path = files.GetUserOptionFilePath(uid);
    Trace(QStringLiteral(" uid : %1\n user-optionfile path : %2\n").arg(uid).arg(path));
    if (files.LoadUserOptionFile(path, ports_.SettingsQuestions())) {
        learnerOptionFile_ = path;
        return true;
    }
    ports_.HideSplash();
    ports_.ShowMessage(kOptionFileLoadFailedMessage, kZelCaption);
    return false;
}

bool StartupSequence::ReadCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return true;
    ParseCommandLine(app_.autorun_, arguments);
    switch (CheckCommandLine(app_.autorun_)) {
    case CommandLineProblem::None:
        return true;
    case CommandLineProblem::AutorunWithoutSection:
        ports_.CloseSplash();
        ports_.ShowErrorBox(kAutorunWithoutSectionMessage, kAutorunWithoutSectionCaption);
        return false;
    case CommandLineProblem::InvalidOptions:
        ports_.CloseSplash();
        ports_.ShowError(kInvalidOptionsMessage);
        return false;
    }
    return false;
}

void StartupSequence::Splash(const QString &text)
{
    ports_.SetSplashText(text);
}
