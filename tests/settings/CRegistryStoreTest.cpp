/*
 * Checks a store that keeps each registry key path as its own section of one INI file in the
 * user's configuration folder. Every read goes back to the file, so changes made by another
 * process are seen at once. Texts round-trip exactly unless they are 1024 units or longer.
 * Integers must be whole 32-bit numbers or the default is used. Line breaks in values become
 * spaces, and section or key names that could break the file are refused.
 */
#include "settings/CRegistryStore.h"

#include "tests/support/ScopedUserFolders.h"
#include "tests/support/FullDisk.h"

#include <QFile>
#include <gtest/gtest.h>

#include <limits>

namespace {

const QString kConfig = QStringLiteral("config");
const QString kSettings1 = QStringLiteral("settings\\1");

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CRegistryStoreTest : public ::testing::Test
{
protected:
    // This member must be declared before the store: members are built in declaration order, and
    // the store needs the temporary user folders in place when it is constructed, as the
    // throwing-constructor test shows.
    ScopedUserFolders folders_;
    CRegistryStore store_{QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7")};
};

TEST_F(CRegistryStoreTest, KeepsTheKeyPathsAsSectionsOfOneFileInTheConfigFolder)
{
    EXPECT_EQ(store_.FilePath(), folders_.RegistryFile());
    EXPECT_TRUE(store_.WriteString(kConfig, QStringLiteral("install-path"), QStringLiteral("/usr/share/zel7")));
    EXPECT_TRUE(store_.WriteInt(kSettings1, QStringLiteral("study-mode"), 3));
    EXPECT_TRUE(store_.WriteInt(QStringLiteral("ZelEditor\\config"), QStringLiteral("zoom"), -1));
    EXPECT_EQ(ReadBytes(folders_.RegistryFile()), QByteArray("[config]\n"
                                                             "install-path=/usr/share/zel7\n"
                                                             "[settings\\1]\n"
                                                             "study-mode=3\n"
                                                             "[ZelEditor\\config]\n"
                                                             "zoom=-1\n"));
}

TEST_F(CRegistryStoreTest, TextsReadBackExactly)
{
    // Surrounding spaces, quotes, an empty text and a lone double quote must all come back
    // unchanged, unlike the INI store, which removes enclosing quotes.
    const QString texts[] = {QStringLiteral("  padded  "), QStringLiteral("\"quoted\""), QStringLiteral("'single'"),
                             QString(), QStringLiteral("a=b;c"), QStringLiteral("root\\フォルダ\\問題集"),
                             QStringLiteral("\"")};
    for (const QString &text : texts) {
        ASSERT_TRUE(store_.WriteString(kConfig, QStringLiteral("text"), text));
        QString out;
        EXPECT_TRUE(store_.ReadString(kConfig, QStringLiteral("text"), QStringLiteral("absent"), out));
        EXPECT_EQ(out, text);
    }
}

// Unlike the INI store, which cuts long texts, here 1024 units or more makes the read fail and
// return the default. A section that does not exist also gives the default.
TEST_F(CRegistryStoreTest, TextOf1024UnitsOrMoreReadsAsAbsent)
{
    store_.WriteString(kConfig, QStringLiteral("fits"), QString(1023, u'a'));
    store_.WriteString(kConfig, QStringLiteral("too-long"), QString(1024, u'a'));
    QString out;
    EXPECT_TRUE(store_.ReadString(kConfig, QStringLiteral("fits"), QString(), out));
    EXPECT_EQ(out, QString(1023, u'a'));
    EXPECT_FALSE(store_.ReadString(kConfig, QStringLiteral("too-long"), QStringLiteral("default"), out));
    EXPECT_EQ(out, QStringLiteral("default"));
    EXPECT_EQ(store_.GetString(QStringLiteral("no-section"), QStringLiteral("fits"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(CRegistryStoreTest, IntegersReadBackOrFallBackToTheDefault)
{
    for (int value : {std::numeric_limits<int>::min(), -1, 0, 0xFFF1E2, std::numeric_limits<int>::max()}) {
        ASSERT_TRUE(store_.WriteInt(kSettings1, QStringLiteral("n"), value));
        EXPECT_EQ(store_.ReadInt(kSettings1, QStringLiteral("n"), 7), value);
    }
    const struct
    {
        const char *stored;
        int expected;
    } cases[] = {{"350ms", 7}, {"abc", 7}, {"", 7}, {"4294967295", -1}, {"4294967296", 7}, {" 12 ", 12}};
    for (const auto &c : cases) {
        store_.WriteString(kSettings1, QStringLiteral("n"), QString::fromUtf8(c.stored));
        EXPECT_EQ(store_.ReadInt(kSettings1, QStringLiteral("n"), 7), c.expected) << c.stored;
    }
    EXPECT_EQ(store_.ReadInt(kSettings1, QStringLiteral("absent"), 7), 7);
}

TEST_F(CRegistryStoreTest, EveryReadSeesWhatAnotherProcessWrote)
{
    store_.WriteInt(kConfig, QStringLiteral("n"), 1);
    EXPECT_EQ(store_.ReadInt(kConfig, QStringLiteral("n"), 0), 1);
    // The file is overwritten behind the store's back, and the next read returns 2, so no earlier
    // value is kept in memory.
    QFile file(folders_.RegistryFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[config]\nn=2\n");
    file.close();
    EXPECT_EQ(store_.ReadInt(kConfig, QStringLiteral("n"), 0), 2);
}

TEST_F(CRegistryStoreTest, ValueWithLineBreaksIsStoredOnOneLineAndBadNamesAreRefused)
{
    // The line breaks become single spaces, so no [config] line or x key is planted, and x still
    // reads as its default.
    EXPECT_TRUE(store_.WriteString(kConfig, QStringLiteral("last-section"), QStringLiteral("a\n[config]\nx=1")));
    EXPECT_EQ(store_.GetString(kConfig, QStringLiteral("last-section"), QString()), QStringLiteral("a [config] x=1"));
    EXPECT_EQ(store_.ReadInt(kConfig, QStringLiteral("x"), -5), -5);

    EXPECT_FALSE(store_.WriteInt(QStringLiteral("a]b"), QStringLiteral("k"), 1));
    EXPECT_FALSE(store_.WriteInt(QStringLiteral("a\nb"), QStringLiteral("k"), 1));
    EXPECT_FALSE(store_.WriteInt(kConfig, QStringLiteral("k=v"), 1));
    EXPECT_FALSE(store_.WriteInt(QString(), QStringLiteral("k"), 1));
    // After the refused writes, the file holds only "[config]" and the one last-section line, so
    // it has exactly two newlines.
    EXPECT_EQ(ReadBytes(folders_.RegistryFile()).count('\n'), 2);
}

TEST(CRegistryStoreRoot, ThrowsWhenTheFolderCannotBeMade)
{
    ScopedUserFolders folders;
    // A plain file takes the place of the folder the store must create under the configuration
    // home.
    QFile blocker(folders.ConfigHome() + QStringLiteral("/Orvane Labs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    // The constructor reports the failure by throwing a QString, which is caught here by value and
    // compared.
    try {
        CRegistryStore store(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
        FAIL() << "no exception";
    } catch (const QString &failure) {
        EXPECT_EQ(failure, QStringLiteral("root-key not exist"));
    }
}

TEST_F(CRegistryStoreTest, AFullDiskKeepsTheFileAsItWas)
{
    ASSERT_TRUE(store_.WriteString(kConfig, QStringLiteral("install-path"), QStringLiteral("/usr/share/zel7")));
    // After a first successful write, the second write is checked against a full disk with the
    // same shared helper the INI store test uses.
    ExpectFileKeptOnFullDisk(
        folders_.RegistryFile(), [&] { return store_.WriteInt(kSettings1, QStringLiteral("study-mode"), 3); },
        "registry file");
}

} // namespace
