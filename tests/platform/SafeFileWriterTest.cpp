/*
 * Tests SafeFileWriter and the library's ini, note and wave writers: a write through a link
 * replaces the linked file with its permissions kept, a writer never committed leaves the old file
 * as it was, a full disk leaves the old file whole, and a target that is not a regular file makes
 * the write fail. A SafeFileWriter takes bytes by Write, and the tests expect them at its path
 * only after Commit.
 */
#include "platform/SafeFileWriter.h"

#include "platform/HtmlNoteFile.h"
#include "platform/IniFile.h"
#include "platform/SpeechWavFile.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A learner's option file of some size, as the disk held it before it filled.
QByteArray OldIniFile()
{
    QByteArray bytes = "[ZEL]\n";
    // Lines are added until the size reaches 3000 bytes, so the file ends just past it, at a
    // line's end.
    for (int i = 0; bytes.size() < 3000; ++i)
        bytes += "settings\\1\\key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\n";
    return bytes;
}

TEST(SafeFileWriter, ReplacesTheFileKeepingItsPermissionsAndLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    WriteBytes(path, "old");
    // Owner read and write with group read, the mode the check below expects to find again after
    // the write.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(path, link));

    ASSERT_TRUE(SafeFileWriter::WriteFile(link, QByteArray(100000, 'x')));
    EXPECT_EQ(FullDiskFileBytes(path), QByteArray(100000, 'x'));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is written through, not replaced";
    // Only the nine owner, group and other bits are compared; Qt's ReadUser-style flags depend on
    // who runs the test.
    const QFile::Permissions classes = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                       | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & classes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // The file and the link: no temporary file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    ASSERT_TRUE(SafeFileWriter::CopyFile(path, dir.filePath(QStringLiteral("copy"))));
    EXPECT_EQ(FullDiskFileBytes(dir.filePath(QStringLiteral("copy"))), QByteArray(100000, 'x'));
    // Copying from a missing source fails and creates no destination.
    EXPECT_FALSE(SafeFileWriter::CopyFile(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("c2"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c2"))));
}

TEST(SafeFileWriter, AWriterLeftUncommittedLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    WriteBytes(path, "old");
    {
        SafeFileWriter writer(path);
        // Written but never committed: leaving the scope drops the new bytes, so the old file
        // stays, and no other file remains.
        ASSERT_TRUE(writer.Write(QByteArray("new")));
    }
    EXPECT_EQ(FullDiskFileBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A path in a folder that does not exist: Write and Commit both fail and ErrorString says why.
    SafeFileWriter nowhere(dir.filePath(QStringLiteral("no folder/a.dat")));
    EXPECT_FALSE(nowhere.Write(QByteArray("x")));
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_FALSE(nowhere.ErrorString().isEmpty());
}

// Every writer of this library on a full disk: failure reported, the old file whole.
TEST(SafeFileWriter, EveryWriterKeepsTheOldFileWhenTheDiskIsFull)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    WriteBytes(source, QByteArray(50000, 's'));
    const QByteArray samples(40000, '\x11');

    struct Writer
    {
        const char *name;
        QString path;
        std::function<bool(const QString &)> write;
    };
    const Writer writers[] = {
        {"WriteFile", dir.filePath(QStringLiteral("w.dat")),
         [](const QString &path) { return SafeFileWriter::WriteFile(path, QByteArray(5000, 'n')); }},
        {"CopyFile", dir.filePath(QStringLiteral("c.dat")),
         [&](const QString &path) { return SafeFileWriter::CopyFile(source, path); }},
        {"IniFile", dir.filePath(QStringLiteral("i.ini")),
         [](const QString &path) {
             IniFile file(path);
             file.Document().SetValue(QStringLiteral("ZEL"), QStringLiteral("added"), QStringLiteral("1"));
             return file.Save();
         }},
        {"note file", dir.filePath(HtmlNoteFile::kFileName),
         [](const QString &path) { return HtmlNoteFile::Write(path, QString(3000, u'説')); }},
        {"wave file", dir.filePath(QStringLiteral("voice.wav")),
         [&](const QString &path) { return SpeechWavFile::Write(path, samples, 22050); }},
    };
    for (const Writer &writer : writers) {
        // Each writer is tried over an old file and over no file at all.
        for (bool existed : {true, false}) {
            QFile::remove(writer.path);
            if (existed)
                WriteBytes(writer.path, OldIniFile());
            ExpectFileKeptOnFullDisk(writer.path, [&] { return writer.write(writer.path); }, writer.name);
        }
    }
}

// Nothing but a regular file is replaced: a FIFO, a folder, a socket or a link to any of
// them (or to nothing) at the path make the write fail and stay as they were, and nothing is
// left beside them. The links lead to things of the test's own folder.
TEST(SafeFileWriter, RefusesToReplaceAnythingButARegularFile)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString socketPath = dir.filePath(QStringLiteral("socket"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Binding alone creates the socket file at the path; nobody needs to listen on it.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, QFile::encodeName(socketPath).constData());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const struct
    {
        const char *name;
        QString linkTo;
    } cases[] = {
        {"fifo", {}},
        {"folder", {}},
        {"socket", {}},
        {"link-to-fifo", fifo},
        {"link-to-folder", folder},
        {"link-to-socket", socketPath},
        {"link-to-nothing", dir.filePath(QStringLiteral("nothing"))},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (!c.linkTo.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.linkTo, path));
        }
        // What the write would replace: the thing at the path, or at the end of its link.
        const QByteArray what = QFile::encodeName(c.linkTo.isEmpty() ? path : c.linkTo);
        struct stat before = {};
        // For link-to-nothing there is false, and the check below expects the target still missing
        // afterwards.
        const bool there = ::lstat(what.constData(), &before) == 0;
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

        SafeFileWriter writer(path);
        // Commit is not called when Write already failed; a failure at either step passes.
        EXPECT_FALSE(writer.Write(QByteArray("points")) && writer.Commit()) << c.name;
        EXPECT_FALSE(writer.ErrorString().isEmpty()) << c.name;

        struct stat after = {};
        EXPECT_EQ(::lstat(what.constData(), &after) == 0, there) << c.name;
        // The S_IFMT bits compare the kind of file, which must not change.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << c.name;
        // A link still points where it did, and a plain entry is still no link.
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), c.linkTo.isEmpty() ? QString() : c.linkTo) << c.name;
        // The folder stays empty, so nothing was written into it, not even through link-to-folder.
        EXPECT_TRUE(QDir(folder).isEmpty()) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot), entries)
            << c.name << ": nothing left beside it";
    }
    ::close(listener);
}

} // namespace
