/*
 * Checks RuntimeDir::Path, which gives the private folder zel7 with a trailing slash under the
 * runtime folder that RuntimeTestEnvironment prepares: made with mode 0700, narrowed to 0700 when
 * the user's own folder is open wider, refused when it is a link or another user's, and
 * /tmp/zel7-<uid>/ when XDG_RUNTIME_DIR is not absolute.
 */
#include "platform/RuntimeDir.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const QString &path)
{
    // lstat reports the link itself, not its target; if it fails, info stays zeroed and the mode
    // reads 0.
    struct stat info {};
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

TEST(RuntimeDirTest, MakesAPrivateFolderUnderTheRuntimeFolder)
{
    RuntimeTestEnvironment environment;
    const QString path = RuntimeDir::Path();
    EXPECT_EQ(path, environment.Base() + QStringLiteral("/zel7/"));
    EXPECT_TRUE(QDir(path).exists());
    EXPECT_EQ(ModeOf(path), mode_t(0700));
    EXPECT_EQ(RuntimeDir::FilePath(QStringLiteral("a.lock")), path + QStringLiteral("a.lock"));
}

TEST(RuntimeDirTest, NarrowsAnOwnFolderOpenToOthers)
{
    RuntimeTestEnvironment environment;
    const QString folder = environment.Base() + QStringLiteral("/zel7");
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    // mkdir's mode is narrowed by the umask, so chmod makes sure the folder really is 0755 before
    // Path is asked.
    chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_FALSE(RuntimeDir::Path().isEmpty());
    EXPECT_EQ(ModeOf(folder), mode_t(0700));
}

TEST(RuntimeDirTest, RefusesALinkOrAFileInPlaceOfTheFolder)
{
    RuntimeTestEnvironment environment;
    const QString folder = environment.Base() + QStringLiteral("/zel7");
    const QString elsewhere = environment.Base() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    QString error;
    EXPECT_TRUE(RuntimeDir::Path(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // FilePath is empty too, so no file path is built under the refused folder.
    EXPECT_TRUE(RuntimeDir::FilePath(QStringLiteral("x")).isEmpty());
}

TEST(RuntimeDirTest, RefusesAFolderOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder away needs root";
    RuntimeTestEnvironment environment;
    const QString folder = environment.Base() + QStringLiteral("/zel7");
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_EQ(chown(QFile::encodeName(folder).constData(), 4242, 4242), 0);
    EXPECT_TRUE(RuntimeDir::Path().isEmpty());
}

TEST(RuntimeDirTest, FallsBackToTmpWithoutAnAbsoluteRuntimeFolder)
{
    RuntimeTestEnvironment environment;
    qputenv("XDG_RUNTIME_DIR", "relative/dir");
    EXPECT_EQ(RuntimeDir::Path(), QStringLiteral("/tmp/zel7-%1/").arg(getuid()));
}

} // namespace
