#include "app/CZelApp.h"
#include "app/startup/StartupSequence.h"
#include "db/SqlRoutines.h"
#include "db/zdb3/Learners.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CRegistryStore.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "tools/PatientWriteRunner.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/FakeStartupPorts.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/InstallTree.h"
#include "tests/support/MemoryCredentialStore.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/ScopedUserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

// The study program's start while another program holds the database: each step that reads
// or writes it waits for the lock behind the note, and past the patience start-up ends with
// the message that the database is in use, having written nothing. A read that did not
// happen never becomes "no learners" or "no such learner": no learner is added twice, and
// no row is written for the uid -1.

namespace {

namespace S = SystemSetting;

// The settings as the registry holds them, read without any check.
struct Registry
{
    Registry() : system(&store), options(&store, system)
    {
        system.LoadQuiet();
        options.LoadQuiet();
    }
    CRegistryStore store{QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7")};
    CSystemSettings system;
    CUserOptions options;
};

// A step of start-up that reaches the database, begun with its splash text: the other
// program takes the database as start-up shows it.
struct StartStep
{
    const char *what;
    QString lockAt;
    QString learner;        // the learner the registry names; empty on a first start
    bool optionFilesMade;   // false: the start gives the learners their option files
    bool writes;
    const QString *stopMessage;
};

const StartStep kSteps[] = {
    {"the opening of the database", QStringLiteral("Loading database..."), QStringLiteral("Hanako"), true, false,
     &StartupSequence::kDatabaseUnopenedMessage},
    {"a first start's choice of learner", QStringLiteral("Saving registry data(user)..."), QString(), true, false,
     &StartupSequence::kLearnersUnavailableMessage},
    {"the learners' option files", QStringLiteral("Generating user's option files..."), QStringLiteral("Hanako"), false,
     true, &StartupSequence::kLearnersUnavailableMessage},
    {"the learner's row", QStringLiteral("Preparing user info..."), QStringLiteral("Hanako"), true, false,
     &StartupSequence::kLearnersUnavailableMessage},
    {"the adding of a learner", QStringLiteral("Preparing user info..."), QStringLiteral("Taro"), true, true,
     &StartupSequence::kLearnersUnavailableMessage},
};

enum class Release {
    AtTheNote,
    // About 7 s after the lock was taken: between the busy time-out's first wait and its
    // second, where a read that failed once and a write after it met a free database.
    AfterTheFirstBusyTimeout,
    Never,
};

struct Case
{
    const StartStep *step;
    const DatabaseLockKind *lock;
    Release release;

    bool Waits() const { return lock->keepsReadersOut || step->writes; }
    bool Stops() const { return Waits() && release == Release::Never; }
    std::string What() const
    {
        static const char *const releases[] = {"freed at the note", "freed after the first busy time-out",
                                               "held past the patience"};
        return std::string(step->what) + " under " + lock->what + ", " + releases[int(release)];
    }
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const StartStep &step : kSteps)
        for (const DatabaseLockKind &lock : kDatabaseLockKinds) {
            cases.push_back({&step, &lock, Release::AtTheNote});
            cases.push_back({&step, &lock, Release::Never});
        }
    // The learner who was there was added again at the next start after such a wait.
    for (const StartStep *step : {&kSteps[3], &kSteps[4]})
        for (const DatabaseLockKind &lock : kDatabaseLockKinds)
            cases.push_back({step, &lock, Release::AfterTheFirstBusyTimeout});
    return cases;
}

// Takes the database for the other program as start-up shows the step's splash text, and
// measures how long the event loop was held from then until start-up showed what came next.
class LockingPorts : public FakeStartupPorts
{
public:
    LockingPorts(QString lockAt, std::function<void()> take) : lockAt_(std::move(lockAt)), take_(std::move(take)) {}

    void SetSplashText(const QString &text) override
    {
        StepEnded();
        FakeStartupPorts::SetSplashText(text);
        if (text == lockAt_ && !meter_) {
            take_();
            meter_.emplace();
            meter_->Start();
        }
    }
    void ShowMessage(const QString &text, const QString &caption) override
    {
        // The missing conversion library of a first start is told before its step reads.
        if (!caption.isEmpty())
            StepEnded();
        FakeStartupPorts::ShowMessage(text, caption);
    }
    void ShowWelcome(const QString &text) override
    {
        StepEnded();
        FakeStartupPorts::ShowWelcome(text);
    }
    int RunMainDialog(CZelApp &app) override
    {
        StepEnded();
        return FakeStartupPorts::RunMainDialog(app);
    }

    bool Taken() const { return meter_.has_value(); }
    qint64 LongestStall() const { return longest_; }

private:
    void StepEnded()
    {
        if (meter_ && !stopped_) {
            longest_ = meter_->Stop();
            stopped_ = true;
        }
    }

    QString lockAt_;
    std::function<void()> take_;
    std::optional<EventLoopStall> meter_;
    bool stopped_ = false;
    qint64 longest_ = -1;
};

class StartupUnderLockTest : public ::testing::TestWithParam<Case>
{
protected:
    QString DataFolder() const { return folders.Documents() + QStringLiteral("/Zelvo"); }
    QString DatabasePath() const { return DataFolder() + QStringLiteral("/database.zeldb7"); }
    QString OptionsFolder() const { return DataFolder() + QStringLiteral("/options"); }
    QStringList OptionFiles() const { return QDir(OptionsFolder()).entryList(QDir::Files, QDir::Name); }

    int Start(FakeStartupPorts &ports, int patienceMsec = kWritePatienceMsec)
    {
        CZelApp app(credentials, BuiltShareFolder(), AgentLink(QStringLiteral("/nonexistent/ZelAgent")));
        app.SetStartupPatience(patienceMsec);
        return app.InitInstance(ports, {});
    }

    // The learners' names in the order of their rows.
    QStringList Learners() const
    {
        QStringList names;
        sqliteplus::Connection connection;
        connection.Open(DatabasePath());
        EXPECT_TRUE(zdb3::GetUserNames(sqliteplus::NewStatement(connection), names));
        return names;
    }
    int QueryInt(const QString &sql, const sqliteplus::SqlParams &params = {}) const
    {
        sqliteplus::Connection connection;
        connection.Open(DatabasePath());
        return GetSqlIntNoThrowOf(sqliteplus::NewStatement(connection), sql, params);
    }

    ScopedUserFolders folders;
    RuntimeTestEnvironment runtime;
    MemoryCredentialStore credentials;
};

TEST_P(StartupUnderLockTest, WaitsForTheLockOrEndsSayingTheDatabaseIsInUse)
{
    const Case &c = GetParam();
    const std::string what = c.What();
    {
        FakeStartupPorts first;
        ASSERT_EQ(Start(first), 0) << first.log.join(u'\n').toStdString();
    }
    {
        Registry registry;
        registry.system[S::UserName].Set(c.step->learner);
        registry.system[S::UserOptionfileGenerated].Set(c.step->optionFilesMade);
        ASSERT_TRUE(registry.system.Save());
    }
    if (!c.step->optionFilesMade) {
        // Gone files are what the learners are given new ones for.
        for (const QString &file : OptionFiles())
            ASSERT_TRUE(QFile::remove(OptionsFolder() + u'/' + file));
    }
    const QStringList learnersBefore = Learners();
    const QStringList filesBefore = OptionFiles();
    ASSERT_EQ(learnersBefore, QStringList{QStringLiteral("Hanako")});

    HeldDatabaseWrite held{c.lock, c.release == Release::AtTheNote};
    std::optional<OtherProgram> other;
    other.emplace(DatabasePath(), held);
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] { other->Free(); });
    LockingPorts ports(c.step->lockAt, [&] {
        other->Take(QStringLiteral("UPDATE version SET subversion=subversion"));
        if (c.release == Release::AfterTheFirstBusyTimeout)
            release.start(sqliteplus::Connection::kBusyTimeoutMsec + 2000);
    });
    int seenUid = -1;
    QString seenFile;
    ports.mainDialog = [&](CZelApp &app) {
        seenUid = app.Context().uid;
        seenFile = app.LearnerOptionFile();
        return 0;
    };
    const int patienceMsec = c.release == Release::Never ? 2000 : kWritePatienceMsec;
    const int result = Start(ports, patienceMsec);
    const bool noteShown = other->NoteShown();
    other.reset();
    const QString log = ports.log.join(u'\n');

    ASSERT_TRUE(ports.Taken()) << what << '\n' << log.toStdString();
    EXPECT_EQ(noteShown, c.Waits()) << what;
    RecordProperty(what, int(ports.LongestStall()));
    EXPECT_LT(ports.LongestStall(), sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT count(*) FROM user_info WHERE uid<0")), 0) << what;
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT count(*) FROM user_property WHERE uid<0")), 0) << what;

    if (c.Stops()) {
        EXPECT_EQ(result, 1) << what;
        const QString path = DatabasePath();
        EXPECT_EQ(ports.Lines(QStringLiteral("message ZEL|")),
                  QStringList{QStringLiteral("message ZEL|") + c.step->stopMessage->arg(path) + QStringLiteral("\n\n")
                              + PatientWriteRunner::InUseText()})
            << what << '\n' << log.toStdString();
        EXPECT_FALSE(ports.Showed(QStringLiteral("main dialog"))) << what;
        EXPECT_TRUE(ports.Lines(QStringLiteral("choose user")).isEmpty()) << what;
        EXPECT_EQ(Learners(), learnersBefore) << what;
        EXPECT_EQ(OptionFiles(), filesBefore) << what;
        EXPECT_EQ(Registry().system[S::UserOptionfileGenerated].Value(), c.step->optionFilesMade) << what;
        return;
    }
    ASSERT_EQ(result, 0) << what << '\n' << log.toStdString();
    EXPECT_TRUE(ports.Lines(QStringLiteral("message ZEL|")).isEmpty()) << what << '\n' << log.toStdString();
    if (c.step->learner.isEmpty())
        EXPECT_TRUE(ports.Showed(QStringLiteral("choose user [Hanako]"))) << what << '\n' << log.toStdString();
    const QString learner = c.step->learner.isEmpty() ? QStringLiteral("Hanako") : c.step->learner;
    QStringList expected = learnersBefore;
    if (!expected.contains(learner))
        expected.append(learner);
    EXPECT_EQ(Learners(), expected) << what;
    EXPECT_EQ(seenUid, QueryInt(QStringLiteral("SELECT uid FROM user_info WHERE name=?"), {learner})) << what;
    EXPECT_TRUE(seenFile.startsWith(OptionsFolder() + u'/')) << what << ' ' << seenFile.toStdString();
    EXPECT_TRUE(QFileInfo(seenFile).isFile()) << what << ' ' << seenFile.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachStepLockAndRelease, StartupUnderLockTest, ::testing::ValuesIn(Cases()));

} // namespace
