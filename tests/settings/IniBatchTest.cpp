/*
 * Checks batched INI access: CProfileStore::Batch over a CIniFileStore and the nestable Begin/End
 * of IniBatch. Inside a batch, reads come from the file as it was at the start plus the batch's
 * own writes, and nothing reaches disk until the batch ends. At the end only the changed keys are
 * merged into the file as it is then, so comments and other writers' values survive. Outside a
 * batch every write goes straight to the file and every read sees the file's current text.
 */
#include "settings/CIniFileStore.h"
#include "settings/IniBatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes the file hold exactly these bytes; the ASSERT only leaves this helper if the open
// fails.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class IniBatchTest : public ::testing::Test
{
protected:
    // The file lies in the fixture's temporary folder, so each test starts without it.
    QString Path() const { return dir.filePath(QStringLiteral("user.ini")); }
    QTemporaryDir dir;
};

TEST_F(IniBatchTest, ABatchReadsOnceAndWritesOnceKeepingOtherWritersValues)
{
    WriteAll(Path(), "; kept\n[ZEL]\na=1\nb=2\n");
    CIniFileStore store(Path(), QStringLiteral("ZEL"));
    {
        // The batch reads the file here; the later ReadInt calls do not read it again.
        CProfileStore::Batch batch(store);
        EXPECT_EQ(store.ReadInt(QString(), QStringLiteral("a"), 0), 1);
        // Another program changes the file while the batch runs: the batch reads what it
        // read at its start...
        WriteAll(Path(), "; kept\n[ZEL]\na=1\nb=5\nother=x\n");
        EXPECT_EQ(store.ReadInt(QString(), QStringLiteral("b"), 0), 2);
        ASSERT_TRUE(store.WriteInt(QString(), QStringLiteral("a"), 7));
        EXPECT_EQ(store.ReadInt(QString(), QStringLiteral("a"), 0), 7) << "its own writes are seen at once";
        EXPECT_EQ(ReadAll(Path()), QByteArray("; kept\n[ZEL]\na=1\nb=5\nother=x\n")) << "nothing written yet";
        EXPECT_TRUE(batch.Commit());
    }
    // ...and writes only what it changed into the file as it is now.
    EXPECT_EQ(ReadAll(Path()), QByteArray("; kept\n[ZEL]\na=7\nb=5\nother=x\n"));
}

// Begin twice makes two levels: the inner End returns true but writes nothing, shown by the file
// still not existing, and the outer End writes section s with k=v.
TEST_F(IniBatchTest, NestedBatchesWriteWhenTheOutermostEnds)
{
    IniBatch file(Path());
    file.Begin();
    file.Begin();
    file.SetValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(file.End());
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(file.End());
    EXPECT_EQ(ReadAll(Path()), QByteArray("[s]\nk=v\n"));
}

// With no batch, SetValue writes at once and Value rereads, so the outside change to k=w is seen
// on the next read.
TEST_F(IniBatchTest, OutsideABatchEveryWriteReachesTheFile)
{
    IniBatch file(Path());
    EXPECT_TRUE(file.SetValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(file.Value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("v"));
    WriteAll(Path(), "[s]\nk=w\n");
    EXPECT_EQ(file.Value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("w"));
}

TEST_F(IniBatchTest, AFailedWriteAtTheEndIsReported)
{
    QDir().mkpath(Path()); // a folder where the file should be: nothing can replace it
    CIniFileStore store(Path(), QStringLiteral("ZEL"));
    CProfileStore::Batch batch(store);
    // The write only changes memory during the batch, so it succeeds; the failure shows up at
    // Commit.
    EXPECT_TRUE(store.WriteInt(QString(), QStringLiteral("a"), 1));
    EXPECT_FALSE(batch.Commit());
}

} // namespace
