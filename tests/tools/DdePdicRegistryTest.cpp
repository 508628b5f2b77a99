/*
 * Checks DdePdicRegistry reading PDIC's program path and install folder from ini files under the
 * XDG configuration folders. SetUp points those folders at a temporary folder and TearDown
 * restores them. The program path is taken from the machine folders and the install folder from
 * the user's.
 */
#include "tools/DdePdicRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The user's and the machine's configuration folders pointed at a fresh temporary folder.
class DdePdicRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_DIRS")};
        qputenv("XDG_CONFIG_HOME", Folder("home").toUtf8());
        // The program path is written only in the second machine folder, so the search must look
        // past the first.
        qputenv("XDG_CONFIG_DIRS", (Folder("machine1") + u':' + Folder("machine2")).toUtf8());
    }

    void TearDown() override
    {
        // The saved values are put back so later tests in the process see the original folders.
        qputenv("XDG_CONFIG_HOME", saved_.first);
        qputenv("XDG_CONFIG_DIRS", saved_.second);
    }

    QString Folder(const char *name) const { return root_.path() + u'/' + QString::fromUtf8(name); }

    void Write(const char *folder, const char *file, const QByteArray &text)
    {
        const QString path = Folder(folder) + QStringLiteral("/ReliefOffice/") + QString::fromUtf8(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    QTemporaryDir root_;
    std::pair<QByteArray, QByteArray> saved_;
    DdePdicRegistry registry;
};

TEST_F(DdePdicRegistryTest, NothingRegisteredReadsEmptyAndCreatesNothing)
{
    EXPECT_EQ(registry.RegisteredProgramPath(), QString());
    EXPECT_EQ(registry.InstallFolder(), QString());
    // Reading must not create the user's ReliefOffice folder.
    EXPECT_FALSE(QFileInfo::exists(Folder("home") + QStringLiteral("/ReliefOffice")));
}

TEST_F(DdePdicRegistryTest, ReadsTheMachinesProgramPathAndTheUsersFolder)
{
    Write("machine2", "CurrentVersion.ini", "[App Paths\\PDICW32.EXE]\n@=/opt/pdic/PDICW32.EXE\n");
    Write("home", "PDIC2.ini", "[Common]\nPath=\"/home/me/pdic \"\n");
    // The user's own folder holds no registration for every user.
    Write("home", "CurrentVersion.ini", "[App Paths\\PDICW32.EXE]\n@=/home/me/fake.exe\n");
    EXPECT_EQ(registry.RegisteredProgramPath(), QStringLiteral("/opt/pdic/PDICW32.EXE"));
    // The quotes are stripped, but the trailing space inside them is kept.
    EXPECT_EQ(registry.InstallFolder(), QStringLiteral("/home/me/pdic "));
}

} // namespace
