/*
 * Checks the folder helpers on a temporary folder. TryCreateFolders makes each level of a path up
 * to its last slash. TryCreateOneFolder makes a single folder, and each one reports failure
 * through FolderResult with a Japanese message. FileExists and the program-folder getters are
 * checked as well. Path joins a relative name onto the temporary folder, and MakeFile creates an
 * empty file there.
 */
#include "platform/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileUtils : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString &relative) const { return dir.path() + u'/' + relative; }
    void MakeFile(const QString &relative)
    {
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
};

TEST_F(FileUtils, CreateFoldersMakesEachLevelUpToTheLastSlash)
{
    // The trailing slash marks b as a folder, so both a and a/b are made.
    EXPECT_TRUE(TryCreateFolders(Path(QStringLiteral("a/b/"))).ok);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("a/b"))).isDir());

    // Without the final slash the last part is a file name, not a folder to make.
    EXPECT_TRUE(TryCreateFolders(Path(QStringLiteral("c/d"))).ok);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("c"))).isDir());
    // d is taken as a file name and is not created.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("c/d"))));

    // Existing folders are no failure.
    EXPECT_TRUE(TryCreateFolders(Path(QStringLiteral("a/b/"))).ok);
}

TEST_F(FileUtils, AFileInTheWayStopsFolderCreationWithItsMessage)
{
    MakeFile(QStringLiteral("taken"));
    const QString path = Path(QStringLiteral("taken/"));
    const FolderResult one = TryCreateOneFolder(path);
    EXPECT_FALSE(one.ok);
    // The message begins with the path as it was given, trailing slash included.
    EXPECT_EQ(one.failureMessage, path + QStringLiteral(" - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"));

    const FolderResult nested = TryCreateFolders(Path(QStringLiteral("taken/below/")));
    EXPECT_FALSE(nested.ok);
    // The nested call stops at taken/ with the same message as the single call and makes nothing
    // below it.
    EXPECT_EQ(nested.failureMessage, one.failureMessage);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("taken/below"))));
}

TEST_F(FileUtils, AFolderThatCannotBeMadeIsReported)
{
    // One folder at a time: a missing parent makes the folder impossible to make.
    const QString path = Path(QStringLiteral("no-parent/inner/"));
    // no-parent does not exist and is not made, so the generic failure message comes back rather
    // than the file-in-the-way one.
    const FolderResult result = TryCreateOneFolder(path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failureMessage, path + QStringLiteral(" のフォルダ作成に失敗しました。"));
}

TEST_F(FileUtils, RootAndRelativePaths)
{
    // The root already exists, which counts as success for both calls.
    EXPECT_TRUE(TryCreateOneFolder(QStringLiteral("/")).ok);
    EXPECT_TRUE(TryCreateFolders(QStringLiteral("/")).ok);

    // A relative path is made as one folder, below the working folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool made = TryCreateFolders(QStringLiteral("rel/")).ok;
    // The working folder is put back before any check, so it is restored whatever the checks find.
    QDir::setCurrent(previous);
    EXPECT_TRUE(made);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("rel"))).isDir());
}

TEST_F(FileUtils, FileExistsFindsFilesFoldersAndLinksButNotTheEmptyPath)
{
    MakeFile(QStringLiteral("f.txt"));
    // The link points at a name that does not exist, so FileExists must count the link itself and
    // not its target.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("gone")), Path(QStringLiteral("dangling"))));
    EXPECT_TRUE(FileExists(Path(QStringLiteral("f.txt"))));
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(Path(QStringLiteral("dangling"))));
    EXPECT_FALSE(FileExists(Path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(FileExists(QString()));
}

TEST(ProgramFolders, EndWithASlashAndTheInstallFolderLiesBesideTheProgramFolder)
{
    EXPECT_TRUE(GetProgramFolder().endsWith(u'/'));
    EXPECT_TRUE(GetInstallFolder().endsWith(QStringLiteral("/share/zel7/")));
    QString documents;
    // This call fails and leaves the out string empty.
    EXPECT_FALSE(GetSpecialFolderPath(26, documents));
    EXPECT_TRUE(documents.isEmpty());
}

} // namespace
