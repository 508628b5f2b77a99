#include "app/startup/StartupSequence.h"

#include "app/CZelApp.h"
#include "app/startup/CommandLine.h"
#include "app/startup/DatabaseOpener.h"
#include "app/startup/StartupPorts.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"
#include "settings/UserOptionFiles.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CSettingsStartup.h"
#include "settings/CStringSettingItem.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/UserProperty.h"
#include "platform/FileUtils.h"
#include "tools/PatientWriteRunner.h"
#include "platform/HtmlNoteFile.h"
#include "platform/RuntimeDir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <cstdlib>
#include <ctime>
#include <optional>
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
const QString StartupSequence::kDatabaseUnopenedMessage =
    QStringLiteral("データベース %1 を開けないため、ZEL を起動できません。");
const QString StartupSequence::kLearnersUnavailableMessage =
    QStringLiteral("データベース %1 の利用者の情報を読み書きできないため、ZEL を起動できません。");
const QString StartupSequence::kOldFilesLibrary = QStringLiteral("ZelLib.dll");
const QString StartupSequence::kOldFilesLibraryMissingMessage = QStringLiteral("ZelLib.dll が見つかりません");
const QString StartupSequence::kOldFilesExportMissingMessage =
    QStringLiteral("UpdateOldLogfile 関数を取得できませんでした。");

namespace {

const QString kZelCaption = QStringLiteral("ZEL");

// Runs work on the database file through PatientWriteRunner, its note modal over every
// window of the program: none but the splash exists yet.
PatientWriteRunner::Outcome RunPatiently(StartupPorts &ports, const QString &path, int patienceMsec, bool write,
                                         const std::function<bool(const sqliteplus::StatementPtr &)> &work)
{
    PatientWriteRunner runner(path, patienceMsec, nullptr);
    PatientWriteRunner::Outcome outcome = PatientWriteRunner::Outcome::Failed;
    ports.RunBesideNote([&] {
        outcome = write ? runner.Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) {
                              return work(handle);
                          }).outcome
                        : runner.Read(work).outcome;
    });
    return outcome;
}

// The current learner as the database knows it.
struct StoredLearner
{
    std::optional<int> uid; // empty while the database lacks the learner
    QString file;           // the option file the profile names; empty for none
};

// Finds the learner of that name and the option file its profile names. With settle, inside
// the caller's transaction, a learner who is missing is added and a profile that names no
// file is given a new name; the file itself is written once the transaction has committed,
// so that a transaction tried again finds the same name free. False when a read or a write
// failed: a failed read is never taken for a learner who is missing.
bool ReadLearner(const sqliteplus::StatementPtr &handle, const QString &name, bool settle,
                 const UserOptionFiles &files, StoredLearner &out)
{
    out = StoredLearner();
    if (!zdb3::FindUserIdByName(handle, name, out.uid))
        return false;
    if (!out.uid) {
        if (!settle)
            return true;
        const int added = zdb3::AddUser(handle, name);
        if (added < 0)
            return false;
        out.uid = added;
    }
    zdb3::UserProperty profile(*out.uid);
    if (!profile.LoadIfAny(handle))
        return false;
    if (profile.option_filename.isEmpty() && settle) {
        profile.option_filename = files.MakeUserOptionFileName(*out.uid).name;
        if (!profile.Save(handle))
            return false;
    }
    out.file = profile.option_filename;
    return true;
}

bool NeedsWrite(const StoredLearner &learner)
{
    return !learner.uid || learner.file.isEmpty();
}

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

    // Only the files are reached through files; the rows are read and written patiently.
    UserOptionFiles files(sqliteplus::StatementPtr(), settings_.System(), settings_.Options());
    if (!GenerateOptionFiles(files) || !PrepareLearner(files))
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
    // Another program holding the file (its commit, an import, a defragmentation) would make
    // the opening's first read give up after the busy time-out, and a sound file be taken
    // for one that cannot be read.
    if (!WaitForDatabase(settings_.System()[SystemSetting::DatabasePath].Value()))
        return false;
    DatabaseOpener opener(app_.connection_, settings_.System(), ports_.DatabaseQuestions());
    if (opener.OpenDatabase())
        return true;
    if (opener.HeldByAnotherProgram()) {
        TellEnd(kDatabaseUnopenedMessage.arg(settings_.System()[SystemSetting::DatabasePath].Value()), true);
        return false;
    }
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
    QStringList names;
    if (!LearnerWorkOrEnd(Access::Read, [&names](const sqliteplus::StatementPtr &handle) {
            names.clear();
            return zdb3::GetUserNames(handle, names);
        }))
        return false;
    ports_.ShowWelcome(kWelcomeText);
    QString chosen;
    if (!ports_.ChooseUserName(names, chosen))
        return false;
    userName.Set(chosen);
    if (!system.Save())
        TraceError("saving registry entries (system) failed\n");
    return true;
}

bool StartupSequence::GenerateOptionFiles(const UserOptionFiles &files)
{
    CBoolSettingItem &generated = settings_.System()[SystemSetting::UserOptionfileGenerated];
    if (generated.Value())
        return true;
    Splash(QStringLiteral("Generating user's option files..."));
    // Every learner whose profile names no file that exists is given a new name, all in one
    // transaction; the files are written once it has committed, holding the options in force.
    QStringList newFiles;
    if (!LearnerWorkOrEnd(Access::Write, [&](const sqliteplus::StatementPtr &handle) {
            newFiles.clear();
            std::vector<int> uids;
            if (!zdb3::GetUserIds(handle, uids))
                return false;
            for (int uid : uids) {
                TracePrintf("user id : %d\n", uid);
                zdb3::UserProperty profile(uid);
                if (!profile.LoadIfAny(handle))
                    return false;
                if (!profile.option_filename.isEmpty()
                    && QFileInfo(files.GetOptionsFolderPath(profile.option_filename)).isFile())
                    continue;
                profile.option_filename = files.MakeUserOptionFileName(uid).name;
                if (!profile.Save(handle))
                    return false;
                newFiles.append(profile.option_filename);
            }
            return true;
        }))
        return false;
    for (const QString &file : newFiles) {
        if (!files.SaveUserOptionFile(files.GetOptionsFolderPath(file)))
            TraceError("writing a learner's option file failed\n");
    }
    generated.Set(true);
    return true;
}

bool StartupSequence::PrepareLearner(UserOptionFiles &files)
{
    Splash(QStringLiteral("Preparing user info..."));
    const QString name = settings_.System()[SystemSetting::UserName].Value();
    // Read first: a learner who has a row and a file name needs no write, so start-up waits
    // for no other program's write. Otherwise the transaction reads again and its read
    // decides: a learner another program added meanwhile is found, not added twice.
    StoredLearner learner;
    const auto read = [&](bool settle) {
        return [&, settle](const sqliteplus::StatementPtr &handle) {
            return ReadLearner(handle, name, settle, files, learner);
        };
    };
    if (!LearnerWorkOrEnd(Access::Read, read(false)))
        return false;
    if (NeedsWrite(learner) && !LearnerWorkOrEnd(Access::Write, read(true)))
        return false;
    app_.context_.uid = *learner.uid;

    Splash(QStringLiteral("Loading user-optionfile"));
    // A file the profile names that is missing is written with the options in force: so is
    // the new learner's, and so is the one named above for a learner whose profile named
    // none (the upgrade to 8.3 leaves every learner so).
    const QString path = files.GetOptionsFolderPath(learner.file);
    Trace(QStringLiteral(" uid : %1\n user-optionfile path : %2\n").arg(*learner.uid).arg(path));
    if (files.LoadUserOptionFile(path, ports_.SettingsQuestions())) {
        learnerOptionFile_ = path;
        return true;
    }
    ports_.HideSplash();
    ports_.ShowMessage(kOptionFileLoadFailedMessage, kZelCaption);
    return false;
}

bool StartupSequence::WaitForDatabase(const QString &path)
{
    if (!FileExists(path))
        return true;
    const PatientWriteRunner::Outcome outcome = RunPatiently(
        ports_, path, app_.startupPatienceMsec_, false, [](const sqliteplus::StatementPtr &) { return true; });
    if (outcome != PatientWriteRunner::Outcome::InUse)
        return true;
    TellEnd(kDatabaseUnopenedMessage.arg(path), true);
    return false;
}

bool StartupSequence::LearnerWorkOrEnd(Access access, const DatabaseWork &work)
{
    const QString path = app_.connection_.FilePath();
    const PatientWriteRunner::Outcome outcome =
        RunPatiently(ports_, path, app_.startupPatienceMsec_, access == Access::Write, work);
    if (outcome == PatientWriteRunner::Outcome::Done)
        return true;
    TellEnd(kLearnersUnavailableMessage.arg(path), outcome == PatientWriteRunner::Outcome::InUse);
    return false;
}

void StartupSequence::TellEnd(const QString &text, bool inUse)
{
    ports_.HideSplash();
    ports_.ShowMessage(inUse ? text + QStringLiteral("\n\n") + PatientWriteRunner::InUseText() : text, kZelCaption);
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
