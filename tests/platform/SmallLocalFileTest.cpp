#include "platform/SmallLocalFile.h"
#include "tests/support/HangBreaker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Links = SmallLocalFile::Links;
using Status = SmallLocalFile::Status;

// Whatever stands at the name, the read gives the bytes of a regular file within the bound
// and nothing else, without waiting: a FIFO with no writer would hold an open or a read for
// ever (the breaker frees it so that the case fails instead of hanging).
TEST(SmallLocalFile, ReadsOnlyARegularFileWithinItsBoundAndNeverWaits)
{
    QTemporaryDir dir;
    const auto at = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    QFile file(at("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("IBUS_ADDRESS=unix:path=/x\n");
    file.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    for (const char *target : {"file", "fifo", "folder", "nothing"})
        ASSERT_TRUE(QFile::link(at(target), at("link-to-") + QString::fromLatin1(target)));
    const struct
    {
        const char *name;
        qint64 maxBytes;
        Links links;
        Status status;
    } cases[] = {
        {"file", 64, Links::Follow, Status::Read},
        {"file", 64, Links::Refuse, Status::Read},
        {"file", 26, Links::Follow, Status::Read},
        {"file", 25, Links::Follow, Status::TooLarge},
        {"missing", 64, Links::Follow, Status::Missing},
        {"fifo", 64, Links::Follow, Status::NotRegularFile},
        {"folder", 64, Links::Follow, Status::NotRegularFile},
        {"link-to-file", 64, Links::Follow, Status::Read},
        {"link-to-file", 64, Links::Refuse, Status::NotRegularFile},
        {"link-to-fifo", 64, Links::Follow, Status::NotRegularFile},
        {"link-to-fifo", 64, Links::Refuse, Status::NotRegularFile},
        {"link-to-folder", 64, Links::Follow, Status::NotRegularFile},
        {"link-to-nothing", 64, Links::Follow, Status::Missing},
        {"link-to-nothing", 64, Links::Refuse, Status::NotRegularFile},
    };
    for (const auto &c : cases) {
        HangBreaker breaker(std::chrono::seconds(10), [&] { HangBreaker::OpenFifoForWriting(at("fifo")); });
        const SmallLocalFile::Contents contents = SmallLocalFile::Read(at(c.name), c.maxBytes, c.links);
        EXPECT_FALSE(breaker.Dismiss()) << c.name << ": the read waited";
        EXPECT_EQ(contents.status, c.status) << c.name << " within " << c.maxBytes;
        EXPECT_EQ(contents.bytes, c.status == Status::Read ? QByteArray("IBUS_ADDRESS=unix:path=/x\n") : QByteArray())
            << c.name;
    }
}

} // namespace
