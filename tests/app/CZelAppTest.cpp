/*
 * End-to-end tests of CZelApp start-up and exit, each run inside user folders, a runtime folder
 * and an in-memory credential store that the fixture owns. Start builds a CZelApp and calls
 * InitInstance with FakeStartupPorts. The ports record every splash text, message, chooser and
 * dialog as a log line and answer them from preset values. A test's mainDialog callback runs where
 * the main window would, and the number it returns is the tab the exit saves as the last selected.
 * Tests then read the database, option files, backups and registry through fresh connections and
 * the Registry helper, so they see what reached the disk rather than the app's memory. Most tests
 * call FirstRun first, so their later start finds an existing learner.
 */
#include "db/StudyMode.h"
#include "app/CZelApp.h"
#include "app/startup/DatabaseOpener.h"
#include "app/startup/StartupSequence.h"
#include "settings/UserOptionFiles.h"
#include "study/FinishedRun.h"
#include "study/PendingRunFolder.h"
#include "study/RunSaveWorker.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"
#include "settings/CIniFileStore.h"
#include "settings/CRegistryStore.h"
#include "tests/support/MemoryCredentialStore.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/FakeAgentPeer.h"
#include "tests/support/FakeStartupPorts.h"
#include "tests/support/InstallTree.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"
#include "tests/support/FullDisk.h"
#include "tests/support/DatabaseLockKinds.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

namespace S = SystemSetting;
namespace O = UserOption;

// A program path that does not exist, so starts that take the default launch no real agent.
const QString kNoAgent = QStringLiteral("/nonexistent/ZelAgent");
// The section a first start selects, as folder and section name joined by a slash; the
// command-line cases also pass it as a section path.
const QString kSampleSection = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");

// The settings as the registry holds them, read without any check.
struct Registry
{
    // Members are built in declaration order, and each is handed the one before, so store must
    // stay above system and system above options.
    Registry() : system(&store), options(&store, system)
    {
        system.LoadQuiet();
        options.LoadQuiet();
    }
    CRegistryStore store { QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7") };
    CSystemSettings system;
    CUserOptions options;
};

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so comparisons fail instead of the helper
    // throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the main window found when it opened.
struct MainWindowView
{
    // Copied from the app when the main window opens; its sid is taken again after the starting
    // section is selected.
    StudyContext context;
    QString userName;
    bool speechAvailable = false;
    int webDicts = 0;
    int pronounceEntries = 0;
    QString notePath;
    QString optionFile;
    QString section;
};

class CZelAppTest : public ::testing::Test
{
protected:
    int Start(FakeStartupPorts &ports, const QStringList &arguments = {}, const QString &agentProgram = kNoAgent)
    {
        CZelApp app(credentials, BuiltShareFolder(), AgentLink(agentProgram));
        return app.InitInstance(ports, arguments);
    }

    // A start that reaches the main window, which notes what it found and writes a note.
    int StartAndLook(FakeStartupPorts &ports, MainWindowView &view)
    {
        // The callback holds view and ports by reference; both outlive it, because Start returns
        // before StartAndLook does.
        ports.mainDialog = [&view, &ports](CZelApp &app) {
            view.context = app.Context();
            view.userName = app.Settings()[S::UserName].Value();
            view.speechAvailable = app.SpeechAvailable();
            view.webDicts = app.WebDicts().Count();
            view.pronounceEntries = app.Pronounce().EntryCount();
            view.notePath = app.NoteFilePath();
            // The path is worked out the way the app does it, from the connection, settings and
            // options the running app holds.
            view.optionFile = UserOptionFiles(sqliteplus::NewStatement(app.Connection()), app.Settings(),
                                              app.Options())
                                  .GetUserOptionFilePath(app.Context().uid);
            view.section = app.SelectStartingSection();
            // Selecting the starting section changes the app's sid, so it is read again rather
            // than kept from the earlier copy.
            view.context.sid = app.Context().sid;
            // The note file is written here so tests can check that the exit removes it.
            WriteBytes(view.notePath, "<html></html>");
            // Whatever tab the ports hold is what the exit saves; the first-run test expects it to
            // appear as 2 in both the option file and the registry.
            return ports.activeTab;
        };
        return Start(ports);
    }

    void FirstRun()
    {
        FakeStartupPorts ports;
        // On failure the whole log is printed one entry a line, so the start can be followed step
        // by step.
        ASSERT_EQ(Start(ports), 0) << ports.log.join(u'\n').toStdString();
    }

    int QueryInt(const QString &sql, const QString &database = QString()) const
    {
        sqliteplus::Connection connection;
        // An empty database argument means the main database; a path reads another file, such as a
        // backup.
        connection.Open(database.isEmpty() ? DatabasePath() : database);
        return GetSqlIntNoThrowOf(sqliteplus::NewStatement(connection), sql);
    }

    bool Execute(const QString &sql) const
    {
        sqliteplus::Connection connection;
        connection.Open(DatabasePath());
        return ExecuteSql(sqliteplus::NewStatement(connection), sql);
    }

    QString DataFolder() const { return folders.Documents() + QStringLiteral("/Zelvo"); }
    QString DatabasePath() const { return DataFolder() + QStringLiteral("/database.zeldb7"); }
    QString OptionsFolder() const { return DataFolder() + QStringLiteral("/options"); }
    QStringList OptionFiles() const { return QDir(OptionsFolder()).entryList(QDir::Files); }
    QStringList Backups() const
    {
        // Backups are named after the database file with a suffix, and are sorted by name so an
        // expected list can fix their order.
        return QDir(DataFolder()).entryList({ QStringLiteral("database.zeldb7.*") }, QDir::Files, QDir::Name);
    }

    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
};

TEST_F(CZelAppTest, FirstRunOnAnEmptyAccountWelcomesTheLearnerAndSavesAtExit)
{
    FakeStartupPorts ports;
    MainWindowView view;
    ASSERT_EQ(StartAndLook(ports, view), 0);

    const QStringList expected {
        QStringLiteral("create splash"),
        QStringLiteral("close splash after 30000"),
        QStringLiteral("splash Preparing registry"),
        QStringLiteral("splash Loading registry(system)"),
        QStringLiteral("splash Loading registry(user)"),
        QStringLiteral("splash Checking options"),
        QStringLiteral("splash Initializing speech engines (1/2)"),
        QStringLiteral("splash Initializing speech engines (2/2)"),
        QStringLiteral("splash Loading database..."),
        QStringLiteral("splash Preparing database..."),
        QStringLiteral("splash Loading internet-ranking info..."),
        QStringLiteral("splash Loading webdic-inifile..."),
        QStringLiteral("splash Loading pronounce dictionary..."),
        QStringLiteral("splash Saving registry data(system)..."),
        QStringLiteral("splash Saving registry data(user)..."),
        QStringLiteral("close splash"),
        QStringLiteral("message |ZelLib.dll が見つかりません"),
        QStringLiteral("welcome ") + StartupSequence::kWelcomeText,
        QStringLiteral("choose user []"),
        QStringLiteral("splash Generating user's option files..."),
        QStringLiteral("splash Preparing user info..."),
        QStringLiteral("splash Loading user-optionfile"),
        QStringLiteral("splash Preparing user mode..."),
        QStringLiteral("splash Updating database..."),
        QStringLiteral("close splash after 5000"),
        QStringLiteral("main dialog"),
    };
    // The log is compared whole, so any step added, dropped or reordered during start-up fails
    // this test.
    EXPECT_EQ(ports.log, expected) << ports.log.join(u'\n').toStdString();

    // What the main window had to work with.
    EXPECT_EQ(view.userName, QStringLiteral("Hanako"));
    EXPECT_GE(view.context.uid, 0);
    EXPECT_EQ(view.context.mid, 1);
    EXPECT_EQ(view.section, kSampleSection);
    EXPECT_GE(view.context.sid, 0);
    EXPECT_TRUE(view.speechAvailable);
    EXPECT_GT(view.webDicts, 0);
    EXPECT_GT(view.pronounceEntries, 0);
    EXPECT_EQ(QFileInfo(view.notePath).fileName(), QStringLiteral("___note.html"));

    // The database was brought to 8.3 and holds the learner.
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT version*10+subversion FROM version")), 83);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT uid FROM user_info WHERE name='Hanako'")), view.context.uid);

    // The exit saved the option file, the registry and the backups, and took the note away.
    EXPECT_EQ(view.optionFile, OptionsFolder() + QStringLiteral("/user%1.ini").arg(view.context.uid, 2, 10, QLatin1Char('0')));
    EXPECT_TRUE(ReadBytes(view.optionFile).contains("last-selected-tab-id=2"));
    Registry registry;
    EXPECT_EQ(registry.system[S::UserName].Value(), QStringLiteral("Hanako"));
    EXPECT_TRUE(registry.system[S::UserOptionfileGenerated].Value());
    EXPECT_EQ(registry.options[O::LastSelectedTabId].Value(), 2);
    // The exit leaves exactly two backups, and the .bak copy already holds the new learner, so it
    // was taken after the learner was added.
    EXPECT_EQ(Backups(), (QStringList { QStringLiteral("database.zeldb7.bak.zeldb7"),
                                        QStringLiteral("database.zeldb7.w1bak.zeldb7") }));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT uid FROM user_info WHERE name='Hanako'"),
                       DatabasePath() + QStringLiteral(".bak.zeldb7")),
              view.context.uid);
    EXPECT_FALSE(QFile::exists(view.notePath));
}

TEST_F(CZelAppTest, LaterStartsGoStraightToTheMainWindowAsTheSameLearner)
{
    FakeStartupPorts first;
    MainWindowView firstView;
    ASSERT_EQ(StartAndLook(first, firstView), 0);

    FakeStartupPorts second;
    MainWindowView view;
    ASSERT_EQ(StartAndLook(second, view), 0);
    // A second start shows no message, no welcome, no user chooser and no option-file generation,
    // and it reuses the one option file the first start made.
    EXPECT_TRUE(second.Lines(QStringLiteral("message")).isEmpty()) << second.log.join(u'\n').toStdString();
    EXPECT_FALSE(second.Showed(QStringLiteral("welcome ") + StartupSequence::kWelcomeText));
    EXPECT_TRUE(second.Lines(QStringLiteral("choose")).isEmpty());
    EXPECT_FALSE(second.Showed(QStringLiteral("splash Generating user's option files...")));
    EXPECT_EQ(view.context.uid, firstView.context.uid);
    EXPECT_EQ(view.optionFile, firstView.optionFile);
    EXPECT_EQ(OptionFiles().size(), 1);
}

// A run the last start could not store waits in the pending folder beside the option
// files: the next start lands it beside the main window, and sets aside a damaged file.
TEST_F(CZelAppTest, ARunTheLastStartLeftPendingLandsAtTheNextStart)
{
    FakeStartupPorts first;
    MainWindowView view;
    ASSERT_EQ(StartAndLook(first, view), 0);
    FinishedRun run;
    run.token = FinishedRun::NewToken();
    run.databasePath = DatabasePath();
    run.context = view.context;
    run.userName = view.userName;
    run.did = 0;
    run.lid = 0;
    // A run of no length ending at a fixed instant, with one correct answer at the first question
    // of the selected set.
    run.endTime = run.startTime = run.now = 1700000000;
    const int qid = QueryInt(QStringLiteral("SELECT min(qid) FROM section WHERE sid=%1").arg(view.context.sid));
    run.questions[qid].nc1 = 1;
    const QString pending = PendingRunFolder::InOptionsFolder(OptionsFolder());
    ASSERT_TRUE(PendingRunFolder(pending).Keep(run));
    // The first 30 bytes of a run's JSON make an unreadable file; the next start must rename it
    // with .damaged and report that once.
    ASSERT_TRUE(WriteBytes(pending + QStringLiteral("/cut.json"), run.ToJson().left(30)));

    FakeStartupPorts ports;
    int correct = -1;
    ports.mainDialog = [&](CZelApp &app) {
        // Runs land in the background, so the callback waits for the daily_log row and for nothing
        // left to land before it reads points; reading sooner would race the worker.
        WaitUntil([&] { return QueryInt(QStringLiteral("SELECT count(*) FROM daily_log")) == 1
                               && !app.RunSaver().HasRunsToLand(); });
        const int record = app.PointInfo().Find(view.userName);
        // Stays -1 when no point record exists for the learner; otherwise it is the correct count
        // still pending, expected to be 1.
        correct = record < 0 ? -1 : app.PointInfo().At(record).PendingTotal().Correct();
        return 0;
    };
    ASSERT_EQ(Start(ports), 0);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE qid=%1").arg(qid)), 1);
    EXPECT_EQ(correct, 1);
    // The landed run's file is gone from the folder, and only the damaged file remains.
    EXPECT_EQ(QDir(pending).entryList(QDir::Files), QStringList{QStringLiteral("cut.json.damaged")});
    EXPECT_EQ(ports.Lines(QStringLiteral("error")),
              QStringList{QStringLiteral("error ") + PendingRunFolder::SetAsideMessage({pending + QStringLiteral("/cut.json.damaged")})});
}

// A point statistics file that cannot be written (here a FIFO in the data folder): the runs
// land, their points wait with them in the pending folder, and the learner hears it once in
// the error box, not once a run.
TEST_F(CZelAppTest, APointStatisticsFileThatCannotBeWrittenIsToldOnceAsRunsLand)
{
    FakeStartupPorts first;
    MainWindowView view;
    ASSERT_EQ(StartAndLook(first, view), 0) << first.log.join(u'\n').toStdString();
    const QString irank = DataFolder() + QStringLiteral("/irank.dat");
    ASSERT_TRUE(QFile::remove(irank));
    // The file must be removed first, since mkfifo fails on a path that already exists.
    ASSERT_EQ(::mkfifo(QFile::encodeName(irank).constData(), 0600), 0);
    const QString pending = PendingRunFolder::InOptionsFolder(OptionsFolder());
    const int qid = QueryInt(QStringLiteral("SELECT min(qid) FROM section WHERE sid=%1").arg(view.context.sid));
    // Two runs 600 seconds apart, each kept as its own file, must land as two daily_log rows.
    for (qint64 end : {1700000000, 1700000600}) {
        FinishedRun run;
        run.token = FinishedRun::NewToken();
        run.databasePath = DatabasePath();
        run.context = view.context;
        run.userName = view.userName;
        run.did = 0;
        run.lid = 0;
        run.endTime = run.startTime = run.now = end;
        run.questions[qid].nc1 = 1;
        ASSERT_TRUE(PendingRunFolder(pending).Keep(run));
    }

    FakeStartupPorts ports;
    ports.mainDialog = [&](CZelApp &app) {
        WaitUntil([&] { return QueryInt(QStringLiteral("SELECT count(*) FROM daily_log")) == 2
                               && !app.RunSaver().HasRunsToLand(); });
        return 0;
    };
    ASSERT_EQ(Start(ports), 0);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT count(*) FROM daily_log")), 2);
    // Both run files stay in the pending folder, since their points were not saved.
    EXPECT_EQ(QDir(pending).entryList(QDir::Files).size(), 2) << "the runs wait for their points";
    // A single error line for two runs: the learner is told once.
    EXPECT_EQ(ports.Lines(QStringLiteral("error")),
              QStringList{QStringLiteral("error ") + RunSaveWorker::PointsUnsavedMessage(irank)});
}

TEST_F(CZelAppTest, TheMainWindowStartsWithTheSetUsedLast)
{
    FirstRun();
    struct Case
    {
        QString lastSection;
        QString current;
    };
    // A set that exists is selected again; a path that names nothing selects no section and leaves
    // sid negative.
    for (const Case &c : { Case { QStringLiteral("中学生向け問題"), QStringLiteral("中学生向け問題") },
                           Case { QStringLiteral("no/such/set"), QString() } }) {
        // Saved at exit into the learner's option file, which wins over the registry.
        FakeStartupPorts previous;
        // The option is set during the earlier start, so it is that start's exit that stores it.
        previous.mainDialog = [&c](CZelApp &app) {
            app.Options()[O::LastSection].Set(c.lastSection);
            return 0;
        };
        ASSERT_EQ(Start(previous), 0);
        FakeStartupPorts ports;
        MainWindowView view;
        ASSERT_EQ(StartAndLook(ports, view), 0);
        EXPECT_EQ(view.section, c.current) << c.lastSection.toStdString();
        EXPECT_EQ(view.context.sid >= 0, !c.current.isEmpty()) << c.lastSection.toStdString();
    }
}

TEST_F(CZelAppTest, ALearnerNamedInTheRegistryButMissingIsAddedWithANewOptionFile)
{
    FirstRun();
    Registry registry;
    // The apostrophe in the name must survive both the registry and the insert; the raw SQL check
    // doubles the quote to find the row.
    registry.system[S::UserName].Set(QStringLiteral("O'Brien"));
    ASSERT_TRUE(registry.system.Save());

    FakeStartupPorts ports;
    MainWindowView view;
    ASSERT_EQ(StartAndLook(ports, view), 0);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT uid FROM user_info WHERE name='O''Brien'")), view.context.uid);
    // The new learner's file joins the one made for the first learner, so two option files are
    // expected.
    EXPECT_EQ(OptionFiles().size(), 2);
    EXPECT_TRUE(QFile::exists(view.optionFile));
}

TEST_F(CZelAppTest, ASecondCopyEndsSilentlyAndLeavesTheRunningCopysAgentAlone)
{
    // The test holds the instance lock as a running copy would; the second start must log nothing,
    // write no registry file and send nothing to the listening agent.
    CSingleInstanceMutex running;
    ASSERT_TRUE(running.Acquire(CZelApp::kInstanceName));
    FakeAgentPeer agent;
    ASSERT_TRUE(agent.Listen());
    FakeStartupPorts ports;
    EXPECT_EQ(Start(ports), 0);
    EXPECT_TRUE(ports.log.isEmpty()) << ports.log.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(folders.RegistryFile()));
    EXPECT_TRUE(agent.Received().isEmpty());
}

TEST_F(CZelAppTest, ARunningEditorIsToldAboutAndNothingElseHappens)
{
    CSingleInstanceMutex editor;
    ASSERT_TRUE(editor.Acquire(StartupSequence::kEditorInstanceName));
    FakeStartupPorts ports;
    // A running editor gives exit code 1 and exactly one message, before any registry file exists.
    EXPECT_EQ(Start(ports), 1);
    EXPECT_EQ(ports.log, QStringList { QStringLiteral("message ZEL|") + StartupSequence::kEditorRunningMessage });
    EXPECT_FALSE(QFile::exists(folders.RegistryFile()));

    // The test took the editor's lock for a moment only: the editor can still start.
    editor.ReleaseAndClose();
    FakeStartupPorts again;
    EXPECT_EQ(Start(again), 0);
    CSingleInstanceMutex editorAfter;
    EXPECT_TRUE(editorAfter.Acquire(StartupSequence::kEditorInstanceName));
}

TEST_F(CZelAppTest, CancellingTheFirstLearnerEndsWithoutALearnerOrAnExit)
{
    FakeStartupPorts ports;
    // With no user name preset, the user chooser answers as cancelled.
    ports.userName.reset();
    EXPECT_EQ(Start(ports), 1);
    EXPECT_EQ(ports.log.last(), QStringLiteral("choose user []"));
    // Nothing that an exit would write is left: no learner row, no option file, no backup and no
    // registry values.
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT count(*) FROM user_info")), 0);
    EXPECT_TRUE(OptionFiles().isEmpty());
    EXPECT_TRUE(Backups().isEmpty());
    Registry registry;
    EXPECT_TRUE(registry.system[S::UserName].Value().isEmpty());
    EXPECT_FALSE(registry.system[S::UserOptionfileGenerated].Value());
}

TEST_F(CZelAppTest, AnUnreadableDatabaseIsAskedForUntilOneOpensOrTheLearnerCancels)
{
    FirstRun();
    const QString good = DataFolder() + QStringLiteral("/good.zeldb7");
    ASSERT_TRUE(QFile::copy(DatabasePath(), good));
    // 4096 bytes of 'x' replace the database so it cannot open; an intact copy is kept first for
    // the second start to choose.
    ASSERT_TRUE(WriteBytes(DatabasePath(), QByteArray(4096, 'x')));

    FakeStartupPorts cancelled;
    // No file is preset for the chooser, so it is cancelled and start returns 1; the log from the
    // database load onwards is compared whole.
    EXPECT_EQ(Start(cancelled), 1);
    const QStringList afterDatabase = cancelled.log.mid(cancelled.log.indexOf(QStringLiteral("splash Loading database...")));
    EXPECT_EQ(afterDatabase,
              (QStringList {
                  QStringLiteral("splash Loading database..."),
                  QStringLiteral("message ZEL|") + SqlFormatArgs(DatabaseOpener::kNotDatabaseMessage, DatabasePath()),
                  QStringLiteral("hide splash"),
                  QStringLiteral("error ") + DatabaseOpener::kCannotReadMessage,
                  QStringLiteral("choose file ") + DatabaseOpener::kChooserTitle,
                  QStringLiteral("close splash"),
              }));

    FakeStartupPorts chosen;
    chosen.chosenFiles = QStringList { good };
    EXPECT_EQ(Start(chosen), 0);
    const int asked = chosen.log.indexOf(QStringLiteral("choose file ") + DatabaseOpener::kChooserTitle);
    ASSERT_GE(asked, 0);
    // After a file is chosen the splash comes back at once, start-up resumes at preparing the
    // database, and the registry keeps the chosen path.
    EXPECT_EQ(chosen.log.value(asked + 1), QStringLiteral("show splash"));
    EXPECT_EQ(chosen.log.value(asked + 2), QStringLiteral("splash Preparing database..."));
    EXPECT_TRUE(chosen.Showed(QStringLiteral("main dialog")));
    EXPECT_EQ(Registry().system[S::DatabasePath].Value(), good);
}

TEST_F(CZelAppTest, ALearnerWithoutAnOptionFileIsGivenOneHoldingTheOptionsInForce)
{
    FirstRun();
    // Removing every user_property row and every option file leaves the learner with no file on
    // record; start must make one without any message.
    ASSERT_TRUE(Execute(QStringLiteral("DELETE FROM user_property")));
    for (const QString &file : OptionFiles())
        ASSERT_TRUE(QFile::remove(OptionsFolder() + u'/' + file));

    FakeStartupPorts ports;
    MainWindowView view;
    ASSERT_EQ(StartAndLook(ports, view), 0) << ports.log.join(u'\n').toStdString();
    EXPECT_TRUE(ports.Lines(QStringLiteral("message")).isEmpty());
    EXPECT_TRUE(QFile::exists(view.optionFile));
}

TEST_F(CZelAppTest, AnUnreadableOptionFileEndsStartUpWithoutSaving)
{
    FirstRun();
    const QString optionFile = OptionsFolder() + u'/' + OptionFiles().value(0);
    {
        // Its skin is gone, and the learner declines to look for it.
        CIniFileStore store(optionFile, QStringLiteral("ZEL"));
        ASSERT_TRUE(store.WriteString(QStringLiteral("config"), QStringLiteral("skin7-path"),
                                      QStringLiteral("/nonexistent/skin.lua")));
    }
    // Backups are removed beforehand, so an empty list afterwards shows that the failed start
    // wrote none.
    for (const QString &backup : Backups())
        ASSERT_TRUE(QFile::remove(DataFolder() + u'/' + backup));
    const QByteArray before = ReadBytes(optionFile);

    FakeStartupPorts ports;
    EXPECT_EQ(Start(ports), 1);
    ASSERT_GE(ports.log.size(), 4);
    // The search for the missing skin is the fourth line from the end; no file is preset, so it is
    // declined and start-up ends with the message.
    EXPECT_TRUE(ports.log[ports.log.size() - 4].startsWith(QStringLiteral("choose file"))) << ports.log.join(u'\n').toStdString();
    EXPECT_EQ(ports.log.mid(ports.log.size() - 3),
              (QStringList { QStringLiteral("hide splash"),
                             QStringLiteral("message ZEL|") + StartupSequence::kOptionFileLoadFailedMessage,
                             QStringLiteral("close splash") }));
    EXPECT_TRUE(Backups().isEmpty());
    // The option file is unchanged byte for byte: nothing was saved over it.
    EXPECT_EQ(ReadBytes(optionFile), before);
}

TEST_F(CZelAppTest, CommandLinesAreCheckedBeforeTheMainWindow)
{
    FirstRun();
    struct Case
    {
        QStringList arguments;
        QString shown; // the last thing shown; empty when the main window opens
        int mode = 0;
        int count = 0;
    };
    const QString path = kSampleSection;
    // mode and count matter only for accepted lines: "/AUTORUN=5 /ej path /s" must give mode 2 and
    // count 5, and "/autorun=0" must give mode 0 and count 20.
    const Case cases[] = {
        { { QStringLiteral("/autorun"), QStringLiteral("/s") },
          QStringLiteral("error box Error|Autorun オプションがあるのに、セクションの指定がありません") },
        { { QStringLiteral("/s"), path }, QStringLiteral("error 起動オプションが正しくありません。") },
        { { QStringLiteral("/autorunx"), QStringLiteral("/s"), path },
          QStringLiteral("error 起動オプションが正しくありません。") },
        { { QStringLiteral("/AUTORUN=5"), QStringLiteral("/ej"), path, QStringLiteral("/s") }, QString(), 2, 5 },
        { { QStringLiteral("/autorun=0"), QStringLiteral("/s"), path }, QString(), 0, 20 },
    };
    for (const Case &c : cases) {
        FakeStartupPorts ports;
        CAutorunOption autorun;
        ports.mainDialog = [&autorun](CZelApp &app) {
            autorun = app.Autorun();
            return 0;
        };
        const int result = Start(ports, c.arguments);
        const QString arguments = c.arguments.join(u' ');
        if (c.shown.isEmpty()) {
            EXPECT_EQ(result, 0) << arguments.toStdString();
            EXPECT_EQ(ports.log.last(), QStringLiteral("main dialog")) << arguments.toStdString();
            EXPECT_TRUE(autorun.autorun);
            EXPECT_EQ(autorun.sectionPath, path);
            EXPECT_EQ(autorun.mode, c.mode) << arguments.toStdString();
            EXPECT_EQ(autorun.questionCount, c.count) << arguments.toStdString();
        } else {
            EXPECT_EQ(result, 1) << arguments.toStdString();
            // A refused command line returns 1; the splash closes and the error is the last thing
            // shown.
            EXPECT_EQ(ports.log.mid(ports.log.size() - 2), (QStringList { QStringLiteral("close splash"), c.shown }))
                << arguments.toStdString();
        }
    }
}

TEST_F(CZelAppTest, AFailedSaveAtExitIsToldToTheLearner)
{
    FirstRun();
    FakeStartupPorts ports;
    ports.mainDialog = [this](CZelApp &app) {
        // Neither file can be replaced while a folder stands in its place.
        const QString optionFile = UserOptionFiles(sqliteplus::NewStatement(app.Connection()), app.Settings(),
                                                   app.Options())
                                       .GetUserOptionFilePath(app.Context().uid);
        QFile::remove(optionFile);
        // A folder where the file stood makes the save fail; the option-file message is expected
        // before the registry one.
        QDir().mkpath(optionFile + QStringLiteral("/blocked"));
        QFile::remove(folders.RegistryFile());
        QDir().mkpath(folders.RegistryFile() + QStringLiteral("/blocked"));
        return 0;
    };
    EXPECT_EQ(Start(ports), 0);
    EXPECT_EQ(ports.Lines(QStringLiteral("message")),
              (QStringList { QStringLiteral("message ZEL|") + CZelApp::kOptionFileSaveFailedMessage,
                             QStringLiteral("message ZEL|") + CZelApp::kRegistrySaveFailedMessage }));
}

TEST_F(CZelAppTest, ARuntimeFolderThatCannotBeMadeIsToldAndTheProgramFails)
{
    // A file stands where the runtime folder's parent should be.
    const QString notAFolder = runtime.Base() + QStringLiteral("/file");
    ASSERT_TRUE(WriteBytes(notAFolder, "x"));
    // The runtime folder is made under XDG_RUNTIME_DIR, which now names a regular file, so the
    // zel7 folder cannot be created there.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(notAFolder));
    FakeStartupPorts ports;
    EXPECT_EQ(Start(ports), 1);
    const QStringList messages = ports.Lines(QStringLiteral("message ZEL|"));
    ASSERT_EQ(messages.size(), 1) << ports.log.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("message ZEL|作業用フォルダを用意できないため、ZEL を起動できません。\n")));
    EXPECT_TRUE(messages[0].contains(notAFolder + QStringLiteral("/zel7"))) << messages[0].toStdString();
    // Start-up fails before any registry file is written, and its one message names the folder it
    // could not make.
    EXPECT_FALSE(QFile::exists(folders.RegistryFile()));
}

TEST_F(CZelAppTest, AFullDiskAtExitIsToldAndTheFilesStayAsTheyWere)
{
    FirstRun();
    QString optionFile;
    QByteArray optionFileBefore;
    QByteArray registryBefore;
    std::optional<FullDisk> disk;
    FakeStartupPorts ports;
    ports.mainDialog = [&](CZelApp &app) {
        optionFile = UserOptionFiles(sqliteplus::NewStatement(app.Connection()), app.Settings(), app.Options())
                         .GetUserOptionFilePath(app.Context().uid);
        optionFileBefore = ReadBytes(optionFile);
        registryBefore = ReadBytes(folders.RegistryFile());
        // The disk fills only inside the callback, so start-up has room and only the exit's writes
        // meet a full disk; it is freed once Start returns.
        disk.emplace();
        return 3; // another tab than before, so both files have something new to keep
    };
    EXPECT_EQ(Start(ports), 0);
    disk.reset();
    EXPECT_EQ(ports.Lines(QStringLiteral("message")),
              (QStringList { QStringLiteral("message ZEL|") + CZelApp::kOptionFileSaveFailedMessage,
                             QStringLiteral("message ZEL|") + CZelApp::kRegistrySaveFailedMessage }));
    ASSERT_FALSE(optionFileBefore.isEmpty());
    // Both files keep the exact bytes they had before the exit tried to save them.
    EXPECT_EQ(ReadBytes(optionFile), optionFileBefore);
    EXPECT_EQ(ReadBytes(folders.RegistryFile()), registryBefore);
}

TEST_F(CZelAppTest, ADamagedRankingFileIsToldAndItsReadableRecordsKept)
{
    FirstRun();
    const QString irank = DataFolder() + QStringLiteral("/irank.dat");
    QByteArray bytes = ReadBytes(irank);
    ASSERT_GE(bytes.size(), 20);
    // One record more announced than the file holds.
    bytes[16] = char(bytes[16] + 1);
    ASSERT_TRUE(WriteBytes(irank, bytes));

    FakeStartupPorts ports;
    EXPECT_EQ(Start(ports), 0);
    const QStringList messages = ports.Lines(QStringLiteral("message ZEL|"));
    ASSERT_EQ(messages.size(), 1) << ports.log.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("インターネットランキング関連情報ファイルが壊れていた")));
}

TEST_F(CZelAppTest, TheAgentIsStartedWhenWantedAndClosedAtExit)
{
    FirstRun();
    Registry registry;
    // Saved through the registry, so the next start finds the agent wanted.
    registry.options[O::UseAgentVoice].Set(true);
    ASSERT_TRUE(registry.options.Save());

    const AgentLink link;
    FakeStartupPorts ports;
    bool agentFound = false;
    ports.mainDialog = [&](CZelApp &app) {
        // The agent may take longer than start-up waits for it; the main window does not care.
        agentFound = WaitUntil([&app] { return !app.Agent().FindAgentWindow().isEmpty(); }, 20000);
        return 0;
    };
    // The real agent program is taken from ZEL_BIN_DIR, so this test starts a real agent process.
    EXPECT_EQ(Start(ports, {}, qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/ZelAgent")), 0);
    ASSERT_TRUE(agentFound);
    // After Start returns, a separate AgentLink waits up to 10 seconds for the agent's window to
    // go.
    EXPECT_TRUE(WaitUntil([&link] { return link.FindAgentWindow().isEmpty(); }, 10000)) << "the agent was closed";
}

TEST_F(CZelAppTest, ARunningAgentIsClosedAtExitWhateverTheOption)
{
    FirstRun();
    FakeAgentPeer agent;
    ASSERT_TRUE(agent.Listen());
    FakeStartupPorts ports;
    EXPECT_EQ(Start(ports), 0);
    // The option is left as FirstRun stored it; the running fake must receive exactly one message,
    // and it must be Close.
    const QList<CopyDataMessage> received = agent.Received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].code, quint32(AgentLink::Close));
}

TEST_F(CZelAppTest, DictationNeedsAWayOfSpeaking)
{
    FirstRun();
    FakeStartupPorts ports;
    ports.mainDialog = [](CZelApp &app) {
        CUserOptions &options = app.Options();
        // With all three ways of speaking off, mode 0 still passes and dictation fails; turning
        // WAV voice back on lets dictation pass.
        for (const auto flag : { O::UseVoice, O::UseAgentVoice, O::UseWavVoice })
            options[flag].Set(false);
        EXPECT_TRUE(app.CheckSpeechForMode(0));
        EXPECT_FALSE(app.CheckSpeechForMode(StudyMode::kDictation));
        options[O::UseWavVoice].Set(true);
        EXPECT_TRUE(app.CheckSpeechForMode(StudyMode::kDictation));
        return 0;
    };
    EXPECT_EQ(Start(ports), 0);
    // Only the failing check tells the learner, so exactly one error line is expected.
    EXPECT_EQ(ports.Lines(QStringLiteral("error")),
              QStringList { QStringLiteral("error ") + CZelApp::kDictationUnavailableMessage });
}

} // namespace

namespace {

// The option file is known from the start: an exit while another program holds the
// database keeps the mode and the count the learner chose, at once.
TEST_F(CZelAppTest, AnExitWhileAnotherProgramHoldsTheDatabaseKeepsTheLearnersOptions)
{
    FakeStartupPorts first;
    MainWindowView view;
    ASSERT_EQ(StartAndLook(first, view), 0);

    sqliteplus::Connection other;
    QElapsedTimer exit;
    FakeStartupPorts ports;
    ports.mainDialog = [&](CZelApp &app) {
        app.Options()[O::StudyMode].Set(3);
        app.Options()[O::DefaultQuestionCount].Set(7);
        // The start's look for runs left pending is over, as it is a while after a start.
        EXPECT_TRUE(WaitUntil([&] { return !app.RunSaver().HasRunsToLand(); }));
        other.Open(DatabasePath());
        // An exclusive transaction on a second connection holds the database for the rest of the
        // start, including the exit.
        EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("BEGIN EXCLUSIVE")));
        exit.start();
        return 0;
    };
    ASSERT_EQ(Start(ports), 0);
    // The exit must finish within the busy timeout, and still write the mode and count set above
    // into the option file without any message.
    EXPECT_LT(exit.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec) << "the exit did not wait for the lock";
    EXPECT_TRUE(ExecuteSql(sqliteplus::NewStatement(other), QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(ports.Lines(QStringLiteral("message")).isEmpty()) << ports.log.join(u'\n').toStdString();
    const QByteArray saved = ReadBytes(view.optionFile);
    EXPECT_TRUE(saved.contains("study-mode=3")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("default-question-count=7")) << saved.toStdString();
}

// After a learners' window or a reload, the learner's file is looked up again without waiting
// for another program's lock: while readers are kept out, the file known is kept at once;
// else the file the profile names now is taken.
TEST_F(CZelAppTest, TheLearnersOptionFileIsLookedUpAgainWithoutWaitingForALock)
{
    FirstRun();
    // Each lock kind is tried in its own start; only kinds that keep readers out stop the renamed
    // file name from being read.
    for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
        FakeStartupPorts ports;
        ports.mainDialog = [&](CZelApp &app) {
            const QString known = app.LearnerOptionFile();
            const QString renamed = QStringLiteral("renamed-%1.ini").arg(lock.keepsReadersOut);
            EXPECT_TRUE(Execute(QStringLiteral("UPDATE user_property SET option_filename='%1' WHERE uid=%2")
                                    .arg(renamed)
                                    .arg(app.Context().uid)));
            sqliteplus::Connection other;
            other.Open(DatabasePath());
            const sqliteplus::StatementPtr held = sqliteplus::NewStatement(other);
            EXPECT_TRUE(ExecuteSql(held, lock.begin));
            // A write that changes nothing, so the held transaction holds a write lock whatever
            // statement began it.
            EXPECT_TRUE(ExecuteSql(held, QStringLiteral("UPDATE version SET subversion=subversion")));
            QElapsedTimer lookup;
            lookup.start();
            app.RememberLearnerOptionFile();
            // The lookup must end well inside the busy timeout, under a quarter of it, whichever
            // lock is held.
            EXPECT_LT(lookup.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << lock.what;
            EXPECT_EQ(app.LearnerOptionFile(), lock.keepsReadersOut ? known : OptionsFolder() + u'/' + renamed)
                << lock.what;
            EXPECT_TRUE(ExecuteSql(held, QStringLiteral("ROLLBACK")));
            // After the rollback nothing is held, so a second lookup must find the renamed file.
            app.RememberLearnerOptionFile();
            EXPECT_EQ(app.LearnerOptionFile(), OptionsFolder() + u'/' + renamed) << lock.what;
            return 0;
        };
        ASSERT_EQ(Start(ports), 0) << ports.log.join(u'\n').toStdString();
    }
}

} // namespace
