/*
 * Drives the start-up sequence over an empty temporary account and a copy of the installation
 * tree: open the registry store, load the system settings, then the user options. A scripted
 * chooser stands in for every message box and file or folder dialog, and records what it was
 * shown. These calls must run in that order on one startup object. The tests cover the files
 * copied into the learner's data folder, which items are saved at once, and what a missing
 * installation file or an unmakeable folder does. They also cover the quiet load that checks
 * nothing, and saving.
 */
#include "settings/CBoolSettingItem.h"
#include "settings/CSettingsStartup.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "settings/CRegistryStore.h"
#include "tests/support/InstallTree.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/ScopedUserFolders.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

namespace S = SystemSetting;

// The last message of every failed load, whichever item failed.
const QString kLoadFailed = QStringLiteral("レジストリの読み込みに失敗しました。");

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An empty account (HOME, configuration and documents folders in a temporary folder) and
// a copy of the installation tree.
class FirstRunTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CopyInstallTree(install_)); }

    // The data folder that start-up picks on an empty account: a fixed folder inside the documents
    // folder.
    QString DataFolder() const { return folders_.Documents() + QStringLiteral("/Zelvo"); }

    // The registry as a previous run left it.
    void StoreRegistry(const QByteArray &text)
    {
        // On an empty account the configuration folder does not exist yet, so it is made before
        // the registry file is written into it.
        QDir().mkpath(QFileInfo(folders_.RegistryFile()).path());
        WriteBytes(folders_.RegistryFile(), text);
    }

    // Declaration order matters: install_ is built from folders_.Root(), and startup_ is built
    // from install_.
    ScopedUserFolders folders_;
    QString install_ = folders_.Root() + QStringLiteral("/install/share/zel7");
    CSettingsStartup startup_{install_};
    ScriptedChooser chooser_;
};

TEST_F(FirstRunTest, EmptyAccountGetsItsDataFolderWithoutAQuestion)
{
    // Every installed file is made read-only, to show both that copies are given owner write
    // permission and, through the snapshot, that the installation is never written.
    QMap<QString, QByteArray> installed = Snapshot(install_);
    for (const QString &file : installed.keys())
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(startup_.OpenStore(chooser_));
    ASSERT_TRUE(startup_.LoadSystemSettings(chooser_));
    ASSERT_TRUE(startup_.LoadUserOptions(chooser_));
    EXPECT_TRUE(chooser_.AskedNothing()) << chooser_.messages.join(u'\n').toStdString();

    CSystemSettings &system = startup_.System();
    EXPECT_EQ(system[S::InstallPath].Value(), install_);
    EXPECT_EQ(system[S::DataFolderPath].Value(), DataFolder());
    EXPECT_EQ(system[S::DatabasePath].Value(), DataFolder() + QStringLiteral("/database.zeldb7"));
    EXPECT_EQ(system[S::RegistryInifileFolderPath].Value(), DataFolder() + QStringLiteral("/options"));
    EXPECT_EQ(system[S::SkinUserfilePath].Value(), DataFolder() + QStringLiteral("/user.ini"));
    EXPECT_TRUE(QFileInfo(DataFolder() + QStringLiteral("/options")).isDir());
    EXPECT_EQ(system[S::PrintTempleteFolder].Value(), DataFolder() + QStringLiteral("/print-config"));
    EXPECT_EQ(system[S::PrintCardTempleteFolder].Value(), DataFolder() + QStringLiteral("/print-card-config"));

    const struct
    {
        const char *copy;
        const char *installed;
    } copies[] = {{"database.zeldb7", "data/database.zeldb7$"}, {"irank.dat", "data/irank.dat"},
                  {"webdic.ini", "data/webdic.ini"}, {"print-config/default.ini", "print-config/default.ini"},
                  {"print-card-config/default.ini", "print-card-config/default.ini"}};
    for (const auto &c : copies) {
        QString copy = DataFolder() + u'/' + QString::fromUtf8(c.copy);
        EXPECT_EQ(ReadBytes(copy), ReadBytes(install_ + u'/' + QString::fromUtf8(c.installed))) << c.copy;
        EXPECT_TRUE(QFileInfo(copy).permissions() & QFile::WriteOwner) << c.copy;
    }
    EXPECT_EQ(Snapshot(install_), installed); // the installation is only read

    // What start-up then saves: the registry of a first run.
    ASSERT_TRUE(system.Save());
    ASSERT_TRUE(startup_.Options().Save());
    // The golden registry comes from the folder named by the ZEL_TEST_FIXTURES environment
    // variable. Its @INSTALL@ and @DATA@ placeholders are replaced with this run's paths before
    // comparing.
    QString golden = QString::fromUtf8(ReadBytes(QString::fromUtf8(qgetenv("ZEL_TEST_FIXTURES"))
                                                 + QStringLiteral("/settings/first-run-registry.ini")));
    golden.replace(QStringLiteral("@INSTALL@"), install_).replace(QStringLiteral("@DATA@"), DataFolder());
    EXPECT_EQ(ReadBytes(folders_.RegistryFile()).toStdString(), golden.toStdString());
}

// Only the paths that were empty and were filled during loading are written at once: the
// installation, the data folder and the options folder. The database path is derived from the data
// folder and is not stored, so it reads as absent.
TEST_F(FirstRunTest, ItemsSetWhenEmptyAreSavedAtOnce)
{
    ASSERT_TRUE(startup_.OpenStore(chooser_));
    ASSERT_TRUE(startup_.LoadSystemSettings(chooser_));
    CRegistryStore &store = startup_.Store();
    const QString config = QStringLiteral("config");
    EXPECT_EQ(store.GetString(config, QStringLiteral("install-path"), QString()), install_);
    EXPECT_EQ(store.GetString(config, QStringLiteral("data-folder-path"), QString()), DataFolder());
    EXPECT_EQ(store.GetString(config, QStringLiteral("registry-inifile-folder-path"), QString()),
              DataFolder() + QStringLiteral("/options"));
    EXPECT_EQ(store.GetString(config, QStringLiteral("database-path"), QStringLiteral("absent")), QStringLiteral("absent"));
}

TEST_F(FirstRunTest, DeletedDatabaseIsCopiedAgainFromTheKeptTemplate)
{
    ASSERT_TRUE(startup_.OpenStore(chooser_));
    ASSERT_TRUE(startup_.LoadSystemSettings(chooser_));
    QString database = startup_.System()[S::DatabasePath].Value();
    ASSERT_TRUE(QFile::remove(database));

    // A second start-up over the same account finds the stored database path missing and copies
    // the database template again to that same path.
    CSettingsStartup again(install_);
    ASSERT_TRUE(again.OpenStore(chooser_));
    ASSERT_TRUE(again.LoadSystemSettings(chooser_));
    EXPECT_EQ(ReadBytes(database), ReadBytes(install_ + QStringLiteral("/data/database.zeldb7$")));
}

TEST_F(FirstRunTest, ExistingDataFilesAreNeverOverwritten)
{
    QDir().mkpath(DataFolder());
    WriteBytes(DataFolder() + QStringLiteral("/irank.dat"), "learner's own");
    ASSERT_TRUE(startup_.OpenStore(chooser_));
    ASSERT_TRUE(startup_.LoadSystemSettings(chooser_));
    EXPECT_EQ(ReadBytes(DataFolder() + QStringLiteral("/irank.dat")), QByteArray("learner's own"));
}

// A template folder stored as pointing into the installation is moved to the copy in the data
// folder, which receives default.ini. The card template folder already exists, so nothing is
// copied into it.
TEST_F(FirstRunTest, PrintTemplatesKeptInTheInstallationMoveToTheLearnersCopy)
{
    StoreRegistry("[settings\\1]\nprint-templete-folder=" + install_.toUtf8() + "/print-config\n");
    QDir().mkpath(DataFolder() + QStringLiteral("/print-card-config"));
    WriteBytes(DataFolder() + QStringLiteral("/print-card-config/mine.ini"), "learner's own");
    ASSERT_TRUE(startup_.OpenStore(chooser_));
    ASSERT_TRUE(startup_.LoadSystemSettings(chooser_));
    CSystemSettings &system = startup_.System();
    EXPECT_EQ(system[S::PrintTempleteFolder].Value(), DataFolder() + QStringLiteral("/print-config"));
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("/print-config/default.ini")));
    // A folder the learner has is left as it is.
    EXPECT_FALSE(QFile::exists(DataFolder() + QStringLiteral("/print-card-config/default.ini")));
    EXPECT_EQ(ReadBytes(DataFolder() + QStringLiteral("/print-card-config/mine.ini")), QByteArray("learner's own"));
}

TEST_F(FirstRunTest, CancelledQuestionEndsWithTheRegistryMessage)
{
    // Each case removes one installed file or folder, or stores a registry with a bad installation
    // path, and expects exactly one question. The chooser is given no answers, so that question
    // goes unanswered and loading ends with the registry message.
    const struct
    {
        const char *name;
        const char *removed;         // file or folder of the installation
        QByteArray registry;         // left by an earlier run
        const char *firstMessage;    // shown before the chooser, or ""
        bool systemFails;            // else the options fail
    } cases[] = {
        {"install folder", "", "[config]\ninstall-path=/nowhere/zel7\n",
         "インストール先が見つかりませんでした．次のダイアログで指定してください．", true},
        {"ranking file", "data/irank.dat", "", "", true},
        {"web dictionary list", "data/webdic.ini", "", "", true},
        {"pronouncing index", "data/pronounce.zpdidx", "", "", true},
        {"symbol image", "data/zpdimage.bmp", "", "", true},
        {"agent languages", "zelagentmode.txt", "", "", true},
        {"voice folder", "data/wavvoice", "",
         "WAV ファイルの格納フォルダが見つかりませんでした．次のダイアログで指定してください．", true},
        {"skin", "skin7/default.lua", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own account and installation copy, so one removal never affects
        // another case.
        ScopedUserFolders folders;
        QString install = folders.Root() + QStringLiteral("/share/zel7");
        ASSERT_TRUE(CopyInstallTree(install));
        QString removed = install + u'/' + QString::fromUtf8(c.removed);
        // An empty name removes nothing. The install-folder case fails through its stored registry
        // instead.
        if (*c.removed) {
            ASSERT_TRUE(QFileInfo(removed).isDir() ? QDir(removed).removeRecursively() : QFile::remove(removed));
        }
        if (!c.registry.isEmpty()) {
            QDir().mkpath(QFileInfo(folders.RegistryFile()).path());
            WriteBytes(folders.RegistryFile(), c.registry);
        }
        CSettingsStartup startup(install);
        ScriptedChooser chooser;
        ASSERT_TRUE(startup.OpenStore(chooser));
        bool systemLoaded = startup.LoadSystemSettings(chooser);
        EXPECT_EQ(systemLoaded, !c.systemFails);
        // The user options are loaded only when the system settings succeeded. In the skin case it
        // is the options that fail.
        if (systemLoaded) {
            EXPECT_FALSE(startup.LoadUserOptions(chooser));
        }

        QStringList expected;
        if (*c.firstMessage)
            expected << QString::fromUtf8(c.firstMessage);
        expected << kLoadFailed;
        EXPECT_EQ(chooser.messages, expected);
        EXPECT_EQ(chooser.captions.back(), QStringLiteral("ZEL"));
        // Exactly one question is asked in total, whether a file dialog or a folder dialog.
        EXPECT_EQ(chooser.fileQuestions.size() + chooser.folderStarts.size(), 1u);
    }
}

// A missing ranking file stops loading at that item, so the skin user file, which comes after it,
// is never loaded even though the registry holds a value for it. A second start-up that answers
// with an existing file takes that file and goes on to load the items after it.
TEST_F(FirstRunTest, ChosenFileBecomesTheValueAndLaterItemsStayUnloaded)
{
    ASSERT_TRUE(QFile::remove(install_ + QStringLiteral("/data/irank.dat")));
    StoreRegistry("[config]\nskin-userfile-path=/somewhere/user.ini\n");
    ASSERT_TRUE(startup_.OpenStore(chooser_));
    EXPECT_FALSE(startup_.LoadSystemSettings(chooser_));
    ASSERT_EQ(chooser_.fileQuestions.size(), 1u);
    const FileQuestion &question = chooser_.fileQuestions.front();
    EXPECT_EQ(question.title, QStringLiteral("インターネットランキング関連情報ファイルを選択してください"));
    EXPECT_EQ(question.filterName, QStringLiteral("IRank Data File(*.dat)"));
    EXPECT_EQ(question.defaultExtension, QStringLiteral("*.dat"));
    EXPECT_EQ(question.startFile, DataFolder() + QStringLiteral("/irank.dat"));
    // The value stays empty even though the registry holds a path for it, because loading stopped
    // at the earlier failing step.
    EXPECT_EQ(startup_.System()[S::SkinUserfilePath].Value(), QString()); // after the failing step

    CSettingsStartup answered(install_);
    ScriptedChooser chooser;
    QString chosen = folders_.Root() + QStringLiteral("/ranking.dat");
    WriteBytes(chosen, "points");
    chooser.answers = QStringList{chosen};
    ASSERT_TRUE(answered.OpenStore(chooser));
    ASSERT_TRUE(answered.LoadSystemSettings(chooser));
    EXPECT_EQ(answered.System()[S::IrankDatafilePath].Value(), chosen);
    EXPECT_EQ(answered.System()[S::SkinUserfilePath].Value(), DataFolder() + QStringLiteral("/user.ini"));
    // Chosen values wait for the next save.
    EXPECT_EQ(answered.Store().GetString(QStringLiteral("config"), QStringLiteral("irank-datafile-path"), QString()),
              QString());
}

// The stored data folder lies under a regular file, so no folder can be made. Each of the four
// folders reports the same message naming that file, and loading still succeeds.
TEST_F(FirstRunTest, FolderThatCannotBeMadeIsReportedAndLoadingGoesOn)
{
    QString blocked = folders_.Root() + QStringLiteral("/a-file");
    WriteBytes(blocked, "not a folder");
    StoreRegistry("[config]\ndata-folder-path=" + blocked.toUtf8() + "/Zelvo\n");
    ASSERT_TRUE(startup_.OpenStore(chooser_));
    EXPECT_TRUE(startup_.LoadSystemSettings(chooser_));
    QString message = blocked + QStringLiteral("/ - 同じ名前のファイルが既に存在するのでフォルダが作成できません。");
    // The data folder, its options folder and the two template folders.
    EXPECT_EQ(chooser_.messages, QStringList({message, message, message, message}));
}

// The quiet load asks nothing, checks no file and creates no folder, not even the documents
// folder. It still derives paths from the stored installation and data folder, even though neither
// exists. The options folder stays empty and the backup flag is on.
TEST_F(FirstRunTest, QuietLoadChecksNothingButComputesThePathDefaults)
{
    StoreRegistry("[config]\ninstall-path=/nowhere/zel7\ndata-folder-path=/nowhere/data\n");
    CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
    CSystemSettings system(&store, install_);
    EXPECT_TRUE(system.LoadQuiet());
    EXPECT_EQ(system[S::DatabasePath].Value(), QStringLiteral("/nowhere/data/database.zeldb7"));
    EXPECT_EQ(system[S::ZpdIdxfilePath].Value(), QStringLiteral("/nowhere/zel7/data/pronounce.zpdidx"));
    EXPECT_EQ(system[S::WavVoiceFolder].Value(), QStringLiteral("/nowhere/zel7/data/wavvoice"));
    EXPECT_EQ(system[S::RegistryInifileFolderPath].Value(), QString());
    EXPECT_TRUE(system[S::MakeBackupFlag].Value());
    EXPECT_FALSE(QFileInfo::exists(folders_.Documents()));
}

// Save derives the defaults again from the current values: setting the data folder to /d gives the
// database default /d/database.zeldb7. A folder put in place of the settings file then makes Save
// return false.
TEST_F(FirstRunTest, SaveRecomputesDefaultsAndReportsAFailedWrite)
{
    CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
    CSystemSettings system(&store, install_);
    system[S::DataFolderPath].Set(QStringLiteral("/d"));
    EXPECT_TRUE(system.Save());
    EXPECT_EQ(system[S::DatabasePath].Default(), QStringLiteral("/d/database.zeldb7"));

    // A folder where the settings file should be: nothing can be written.
    ASSERT_TRUE(QFile::remove(store.FilePath()));
    ASSERT_TRUE(QDir().mkpath(store.FilePath()));
    EXPECT_FALSE(system.Save());
}

} // namespace
