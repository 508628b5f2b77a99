/*
 * Tests DatabaseOpener, which opens the configured database on a connection, upgrades old
 * versions, refuses unusable files with a message, and can ask for another file. ScriptedOpenerUi
 * stands in for the dialogs: it answers file questions from a queue and records every message,
 * error and question. The settings sit in an ini store inside a temporary folder, so a chosen path
 * can be checked both in memory and as saved.
 */
#include "app/startup/DatabaseOpener.h"
#include "app/startup/DatabaseUpgrade.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CIniFileStore.h"
#include "tests/support/UpgradeFixtures.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Answers from a script and records what the learner was shown and asked.
class ScriptedOpenerUi : public DatabaseOpenerUi
{
public:
    void ShowMessage(const QString &text, const QString &caption) override
    {
        messages.append(text);
        captions.append(caption);
    }
    void ShowError(const QString &text) override { errors.append(text); }
    // Records the question even when there is no answer, and answers the questions in queue order;
    // an empty queue acts as a cancelled chooser.
    bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override
    {
        questions.push_back(question);
        if (answers.isEmpty())
            return false;
        chosen = answers.takeFirst();
        return true;
    }

    QStringList answers;
    QStringList messages;
    QStringList captions;
    QStringList errors;
    std::vector<FileQuestion> questions;
};

class DatabaseOpenerTest : public ::testing::Test
{
protected:
    // This sets the path in memory only; the cancel test shows the ini store still answers
    // "absent" afterwards.
    DatabaseOpenerTest() { SetDatabasePath(dir.filePath(QStringLiteral("database.zeldb7"))); }

    void SetDatabasePath(const QString &path) { system[SystemSetting::DatabasePath].Set(path); }
    QString DatabasePath() const { return system[SystemSetting::DatabasePath].Value(); }
    QString StoredDatabasePath() const
    {
        return store.GetString(QStringLiteral("config"), QStringLiteral("database-path"), QStringLiteral("absent"));
    }

    QTemporaryDir dir;
    CIniFileStore store{dir.filePath(QStringLiteral("registry.ini")), QStringLiteral("ZEL7")};
    CSystemSettings system{&store, dir.path()};
    ScriptedOpenerUi ui;
    sqliteplus::Connection connection;
    // Declared after the connection, settings and UI it takes, because members are built in
    // declaration order.
    DatabaseOpener opener{connection, system, ui};
};

TEST_F(DatabaseOpenerTest, FileAtAnOldVersionOpensUpgraded)
{
    // A version-70 file opens and is upgraded to 83 without any message to the learner.
    CreateDatabaseAt(DatabasePath(), 70);
    ASSERT_TRUE(opener.OpenDatabase());
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(ReadVersionNumber(sqliteplus::NewStatement(connection)), 83);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DatabaseOpenerTest, MissingFileFailsWithoutAWord)
{
    // The attempt shows nothing, asks nothing and does not create the missing file.
    EXPECT_FALSE(opener.OpenDatabase());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(QFile::exists(DatabasePath())); // not made by the attempt
}

struct RefusedFile
{
    const char *name;
    // The file's bytes made from those of a whole database at the current version; none:
    // a database at version 6.9.
    QByteArray (*make)(const QByteArray &whole);
    QString message;
    QString caption;
};

void PrintTo(const RefusedFile &file, std::ostream *os)
{
    *os << file.name;
}

QByteArray Noise(qsizetype size)
{
    // The fixed seed gives the same bytes on every run, so failures repeat.
    QRandomGenerator random(7);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

qsizetype PageSize(const QByteArray &database)
{
    // SQLite stores the page size big-endian in header bytes 16 and 17.
    return qsizetype(quint8(database[16])) << 8 | quint8(database[17]);
}

class RefusedFileTest : public DatabaseOpenerTest, public ::testing::WithParamInterface<RefusedFile>
{
};

TEST_P(RefusedFileTest, GetsAMessageOfItsOwnAndStaysAsItWas)
{
    const RefusedFile &file = GetParam();
    // No maker means the case is a complete database at version 69.
    if (!file.make) {
        CreateDatabaseAt(DatabasePath(), 69);
    } else {
        CreateDatabaseAt(DatabasePath(), 83);
        QFile whole(DatabasePath());
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        whole.close();
        // The file must be longer than two pages, so that halving it cuts past the first page and
        // the noise replaces more than one page.
        ASSERT_GT(bytes.size(), 2 * PageSize(bytes));
        WriteFileBytes(DatabasePath(), file.make(bytes));
    }
    // The digest taken before opening proves the refused file was not written to.
    const QByteArray before = FileDigest(DatabasePath());

    EXPECT_FALSE(opener.OpenDatabase());
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_EQ(ui.messages.size(), 1);
    // The expected message is the case's text with "%s" replaced by the database path.
    EXPECT_EQ(ui.messages[0], QString(file.message).replace(QStringLiteral("%s"), DatabasePath()));
    EXPECT_EQ(ui.captions[0], file.caption);
    EXPECT_EQ(FileDigest(DatabasePath()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(
        RefusedFile{"Sqlite2",
                    [](const QByteArray &) -> QByteArray {
                        return QByteArray("** This file contains an SQLite 2.1 database **\n") + QByteArray(1024, '\0');
                    },
                    DatabaseOpener::kOldFormatMessage, QStringLiteral("ZEL")},
        RefusedFile{"NotADatabase",
                    [](const QByteArray &) { return QByteArray("question,answer\nkeen,熱心な\n").repeated(100); },
                    DatabaseOpener::kNotDatabaseMessage, QStringLiteral("ZEL")},
        RefusedFile{"Empty", [](const QByteArray &) { return QByteArray(); }, DatabaseOpener::kNotDatabaseMessage,
                    QStringLiteral("ZEL")},
        RefusedFile{"CutShort", [](const QByteArray &whole) { return whole.left(whole.size() / 2); },
                    DatabaseOpener::kNotDatabaseMessage, QStringLiteral("ZEL")},
        RefusedFile{"Zeroed", [](const QByteArray &whole) { return QByteArray(whole.size(), '\0'); },
                    DatabaseOpener::kNotDatabaseMessage, QStringLiteral("ZEL")},
        RefusedFile{"Random", [](const QByteArray &whole) { return Noise(whole.size()); },
                    DatabaseOpener::kNotDatabaseMessage, QStringLiteral("ZEL")},
        RefusedFile{"GarbageAfterTheFirstPage",
                    [](const QByteArray &whole) -> QByteArray {
                        return whole.left(PageSize(whole)) + Noise(whole.size() - PageSize(whole));
                    },
                    DatabaseOpener::kNotDatabaseMessage, QStringLiteral("ZEL")},
        RefusedFile{"Version69", nullptr, QStringLiteral("データベースのバージョンが異なります"), QString()}),
    [](const ::testing::TestParamInfo<RefusedFile> &info) { return std::string(info.param.name); });

// The opener first shows an error, then asks one question that starts at the current path. The
// chosen path ends up both in the settings and in the ini store.
TEST_F(DatabaseOpenerTest, ChooserAsksForAnExistingDatabaseFileAndStoresTheChoice)
{
    const QString chosen = dir.filePath(QStringLiteral("other.zeldb7"));
    CreateDatabaseAt(chosen, 83);
    ui.answers = {chosen};
    ASSERT_TRUE(opener.ChooseDatabaseFile());

    ASSERT_EQ(ui.errors, QStringList({QStringLiteral("データベースファイルが読み込めませんでした。\n"
                                                     "次のダイアログでデータベースファイルを指定してください。")}));
    ASSERT_EQ(ui.questions.size(), 1u);
    const FileQuestion &question = ui.questions[0];
    EXPECT_EQ(question.title, QStringLiteral("データベースファイルを指定してください"));
    EXPECT_EQ(question.filterName, QStringLiteral("ZEL DB7 File(*.zeldb7)"));
    EXPECT_EQ(question.filterPattern, QStringLiteral("*.zeldb7"));
    EXPECT_EQ(question.startFile, dir.filePath(QStringLiteral("database.zeldb7")));
    EXPECT_EQ(DatabasePath(), chosen);
    EXPECT_EQ(StoredDatabasePath(), chosen);
}

TEST_F(DatabaseOpenerTest, CancelledChooserChangesNothing)
{
    const QString before = DatabasePath();
    EXPECT_FALSE(opener.ChooseDatabaseFile());
    EXPECT_EQ(DatabasePath(), before);
    EXPECT_EQ(StoredDatabasePath(), QStringLiteral("absent"));
}

// The version-69 file is refused and the question is asked again. The version-72 file then opens,
// and its path becomes the setting. In the second call the queue holds only the old file, so the
// next question is cancelled and the call returns false.
TEST_F(DatabaseOpenerTest, StartUpAsksAgainUntilAFileOpensOrTheLearnerCancels)
{
    const QString tooOld = dir.filePath(QStringLiteral("old.zeldb7"));
    const QString good = dir.filePath(QStringLiteral("good.zeldb7"));
    CreateDatabaseAt(tooOld, 69);
    CreateDatabaseAt(good, 72);
    ui.answers = {tooOld, good};
    ASSERT_TRUE(opener.AskUntilOpen());
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(DatabasePath(), good);
    EXPECT_TRUE(connection.IsOpen());

    ui.answers = {tooOld};
    EXPECT_FALSE(opener.AskUntilOpen());
    EXPECT_EQ(ui.questions.size(), 4u); // the old file, then the chooser cancelled
}

} // namespace
