#include "platform/SafeFileWriter.h"

#include "platform/HtmlNoteFile.h"
#include "platform/IniFile.h"
#include "platform/SpeechWavFile.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A learner's option file of some size, as the disk held it before it filled.
QByteArray OldIniFile()
{
    QByteArray bytes = "[ZEL]\n";
    for (int i = 0; bytes.size() < 3000; ++i)
        bytes += "settings\\1\\key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\n";
    return bytes;
}

TEST(SafeFileWriter, ReplacesTheFileKeepingItsPermissionsAndLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    WriteBytes(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(path, link));

    ASSERT_TRUE(SafeFileWriter::WriteFile(link, QByteArray(100000, 'x')));
    EXPECT_EQ(FullDiskFileBytes(path), QByteArray(100000, 'x'));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is written through, not replaced";
    const QFile::Permissions classes = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                       | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & classes, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    ASSERT_TRUE(SafeFileWriter::CopyFile(path, dir.filePath(QStringLiteral("copy"))));
    EXPECT_EQ(FullDiskFileBytes(dir.filePath(QStringLiteral("copy"))), QByteArray(100000, 'x'));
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
        ASSERT_TRUE(writer.Write(QByteArray("new")));
    }
    EXPECT_EQ(FullDiskFileBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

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
        for (bool existed : {true, false}) {
            QFile::remove(writer.path);
            if (existed)
                WriteBytes(writer.path, OldIniFile());
            ExpectFileKeptOnFullDisk(writer.path, [&] { return writer.write(writer.path); }, writer.name);
        }
    }
}

} // namespace
