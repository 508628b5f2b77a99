/*
 * Checks PointInfoFile, which loads and saves a file of fixed-size records; the sizes checked here
 * give 20 header bytes, with a little-endian record count at offset 16, and 10240 bytes per
 * record. Saves are compared byte for byte with fixture files, and a save must replace the file
 * rather than write into it, even on a full disk. A damaged file keeps the records that could be
 * read and is copied aside once, before the first save. A password moves from the record's field
 * to a credential store, and the field is cleared only after the store takes it; a list beside the
 * file holds the runs whose points the file includes.
 */
#include "db/PointInfoFile.h"
#include "tests/support/MemoryCredentialStore.h"
#include "tests/support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison against a missing file fails
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString Fixture(const QString &name)
{
    return qEnvironmentVariable("ZEL_TEST_FIXTURES") + QStringLiteral("/irank/") + name;
}

QByteArray WithCount(QByteArray bytes, qint32 count)
{
    // Works on a copy and overwrites bytes 16 to 19, the header's count. For example,
    // WithCount(good, 1) leaves two records' bytes behind a count of one.
    qToLittleEndian<qint32>(count, bytes.data() + 16);
    return bytes;
}

// The password field begins 512 bytes into the first record; the tests treat it as 256 bytes long.
constexpr int kPasswordField = PointInfoFile::kHeaderSize + 512;

class PointInfoFileTest : public ::testing::Test
{
protected:
    QString Path(const QString &name = QStringLiteral("irank.dat")) const { return dir.filePath(name); }

    QTemporaryDir dir;
    MemoryCredentialStore store;
    // The file keeps passwords in the in-memory store it is built with.
    PointInfoFile file{store};
};

void FillYamada(PointInfo &r)
{
    r.SetRankingId(QStringLiteral("yamada"));
    r.SetRankingComment(QStringLiteral("がんばります"));
    const auto fill = [](PointStat &b, int c, int i, int p, const char *q, const char *s, int sec, qint64 lt, qint64 ft) {
        b.SetCorrect(c);
        b.SetIncorrect(i);
        b.SetPoints(p);
        b.SetLatestQuestion(QString::fromUtf8(q));
        b.SetLatestSet(QString::fromUtf8(s));
        b.SetSeconds(sec);
        b.SetLatestTime(lt);
        b.SetFirstTime(ft);
    };
    fill(r.ServerTotal(), 120, 30, 4500, "apple / りんご", "英単語/基本", 3600, 1700000000, 1690000000);
    fill(r.ServerMonth(), 20, 5, 700, "pear / 洋なし", "英単語/基本", 600, 1700000000, 1698796800);
    fill(r.PendingTotal(), 3, 1, 90, "grape / ぶどう", "英単語/果物", 75, 1700003600, 1700000000);
    fill(r.PendingMonth(), 3, 1, 90, "grape / ぶどう", "英単語/果物", 75, 1700003600, 1700000000);
    r.SetTotalAnswerTime(1700000100);
    r.SetTotalRank(12);
    r.SetTotalUsers(340);
    r.SetMonthAnswerTime(1700000200);
    r.SetMonthRank(3);
    r.SetMonthUsers(45);
}

} // namespace

TEST_F(PointInfoFileTest, WritesTheLayoutByteForByte)
{
    FillYamada(file.At(file.AddRecord(QStringLiteral("山田 太郎"))));
    file.At(file.AddRecord(QStringLiteral("Alice"))).PendingTotal().SetCorrect(5);

    ASSERT_TRUE(file.Save(Path()));
    EXPECT_EQ(ReadBytes(Path()), ReadBytes(Fixture(QStringLiteral("two-records.dat"))));
    // Two records give 20 + 2 * 10240 = 20500 bytes.
    EXPECT_EQ(ReadBytes(Path()).size(), 20 + 2 * 10240);
}

TEST_F(PointInfoFileTest, ReadsTheLayoutAndWritesItBackUnchanged)
{
    // Loading and then saving must reproduce each fixture exactly, the empty one included.
    for (const char *name : {"two-records.dat", "empty.dat"}) {
        SCOPED_TRACE(name);
        const QString fixture = Fixture(QString::fromLatin1(name));
        ASSERT_TRUE(file.Load(fixture));
        EXPECT_FALSE(file.IsDamaged());
        ASSERT_TRUE(file.Save(Path()));
        EXPECT_EQ(ReadBytes(Path()), ReadBytes(fixture));
    }

    ASSERT_TRUE(file.Load(Fixture(QStringLiteral("two-records.dat"))));
    ASSERT_EQ(file.Count(), 2);
    PointInfo &yamada = file.FindByUser(QStringLiteral("山田 太郎"));
    EXPECT_EQ(yamada.RankingComment(), QStringLiteral("がんばります"));
    EXPECT_EQ(yamada.ServerTotal().LatestQuestion(), QStringLiteral("apple / りんご"));
    EXPECT_EQ(yamada.ServerMonth().FirstTime(), 1698796800);
    EXPECT_EQ(yamada.PendingMonth().LatestSet(), QStringLiteral("英単語/果物"));
    EXPECT_EQ(yamada.TotalUsers(), 340);
    EXPECT_EQ(yamada.MonthRank(), 3);
    EXPECT_EQ(file.At(1).PendingTotal().Correct(), 5);
}

TEST_F(PointInfoFileTest, FindsAndAddsRecordsByName)
{
    EXPECT_EQ(file.AddRecord(QStringLiteral("Alice")), 0);
    EXPECT_EQ(file.AddRecord(QStringLiteral("Bob")), 1);
    // A duplicate name is refused with -1 and adds nothing. Find compares names exactly, so a name
    // in a different case finds nothing.
    EXPECT_EQ(file.AddRecord(QStringLiteral("Alice")), -1);
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Find(QStringLiteral("alice")), -1);

    const QString longName(130, QLatin1Char('n'));
    const int index = file.AddRecord(longName);
    // Names keep 127 characters and lookups compare the cut name, so the 130-character name finds
    // its record and a second add of it is refused.
    EXPECT_EQ(file.At(index).Name(), longName.left(127));
    EXPECT_EQ(file.Find(longName), index);
    EXPECT_EQ(file.AddRecord(longName), -1);

    // A field ends at its first zero character: a name holding one finds the record made
    // for it, rather than adding one at every run.
    const QString withZero = QStringLiteral("Dan") + QChar(0) + QStringLiteral("iel");
    const int zeroIndex = file.AddRecord(withZero);
    EXPECT_EQ(file.At(zeroIndex).Name(), QStringLiteral("Dan"));
    EXPECT_EQ(file.Find(withZero), zeroIndex);
    EXPECT_EQ(file.AddRecord(withZero), -1);

    // The catch checks the message and rethrows, so EXPECT_THROW still sees the QString.
    EXPECT_THROW(
        try { file.FindByUser(QStringLiteral("Carol")); } catch (const QString &e) {
            EXPECT_EQ(e, QStringLiteral("Cannot Find the User's Info"));
            throw;
        },
        QString);
    // Four records exist by now, so 4 is one past the end.
    for (int bad : {-1, 4}) {
        EXPECT_THROW(
            try { file.At(bad); } catch (const QString &e) {
                EXPECT_EQ(e, QStringLiteral("Out of Index"));
                throw;
            },
            QString);
    }
}

TEST_F(PointInfoFileTest, RefusesAForeignFileAndKeepsItsRecords)
{
    ASSERT_TRUE(file.Load(Fixture(QStringLiteral("two-records.dat"))));
    QByteArray foreign = ReadBytes(Fixture(QStringLiteral("two-records.dat")));
    // Changing the first byte makes the header foreign.
    foreign[0] = 'X';
    WriteBytes(Path(), foreign);

    EXPECT_FALSE(file.Load(Path()));
    EXPECT_FALSE(file.Load(Path(QStringLiteral("missing.dat"))));
    // Seven bytes are fewer than any header needs.
    WriteBytes(Path(QStringLiteral("short.dat")), QByteArray("ZEL Poi"));
    EXPECT_FALSE(file.Load(Path(QStringLiteral("short.dat"))));

    // A refused load leaves the records of the earlier load in place and the refused file
    // untouched.
    EXPECT_EQ(file.Count(), 2);
    EXPECT_FALSE(file.IsDamaged());
    EXPECT_EQ(ReadBytes(Path()), foreign);
}

TEST_F(PointInfoFileTest, DamagedFileKeepsWhatCouldBeReadAndIsSetAsideBeforeSaving)
{
    const QByteArray good = ReadBytes(Fixture(QStringLiteral("two-records.dat")));
    // Each case gives the bytes and how many records must survive. A count larger than the bytes
    // hold keeps the two whole records, and a cut 5000 bytes into the second record keeps one. A
    // cut at 18 bytes, inside the count at 16 to 19, keeps none, and a count of one over two
    // records' bytes keeps one.
    const struct {
        const char *what;
        QByteArray bytes;
        int records;
    } cases[] = {
        {"count beyond the file", WithCount(good, 0x7fffffff), 2},
        {"negative count", WithCount(good, -3), 2},
        {"cut inside the second record", good.left(20 + 10240 + 5000), 1},
        {"cut inside the count", good.left(18), 0},
        {"bytes after the last record", WithCount(good, 1), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseDir;
        const QString path = caseDir.filePath(QStringLiteral("irank.dat"));
        WriteBytes(path, c.bytes);
        PointInfoFile damaged(store);

        // Damage does not fail the load; it is reported through IsDamaged and DamageMessage.
        ASSERT_TRUE(damaged.Load(path));
        EXPECT_TRUE(damaged.IsDamaged());
        EXPECT_FALSE(damaged.DamageMessage().isEmpty());
        ASSERT_EQ(damaged.Count(), c.records);
        if (c.records > 0) {
            EXPECT_EQ(damaged.At(0).Name(), QStringLiteral("山田 太郎"));
        }

        ASSERT_TRUE(damaged.Save(path));
        EXPECT_EQ(damaged.SetAsidePath(), path + QStringLiteral(".damaged"));
        EXPECT_EQ(ReadBytes(path + QStringLiteral(".damaged")), c.bytes);
        // The saved file is the header plus the surviving records, with the count corrected. For
        // one record, that is the first 10260 bytes with a count of 1.
        EXPECT_EQ(ReadBytes(path), good.left(20 + c.records * 10240).replace(16, 4, WithCount(good, c.records).mid(16, 4)));
        EXPECT_FALSE(damaged.IsDamaged());

        // Once set aside, later saves replace the file as usual.
        ASSERT_TRUE(damaged.Save(path));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".damaged.2")));
    }
}

TEST_F(PointInfoFileTest, EarlierSetAsideCopyIsNeverReplaced)
{
    // An older copy already holds the .damaged name, so the new copy must go to .damaged.2.
    WriteBytes(Path(QStringLiteral("irank.dat.damaged")), QByteArray("older copy"));
    // A count of 9 over two records' bytes marks the file damaged.
    WriteBytes(Path(), WithCount(ReadBytes(Fixture(QStringLiteral("two-records.dat"))), 9));
    ASSERT_TRUE(file.Load(Path()));
    ASSERT_TRUE(file.Save(Path()));
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("irank.dat.damaged"))), QByteArray("older copy"));
    EXPECT_EQ(file.SetAsidePath(), Path(QStringLiteral("irank.dat.damaged.2")));
}

TEST_F(PointInfoFileTest, SaveReplacesTheFileInsteadOfWritingIntoIt)
{
    ASSERT_TRUE(file.Load(Fixture(QStringLiteral("two-records.dat"))));
    ASSERT_TRUE(file.Save(Path()));
    const QByteArray before = ReadBytes(Path());
    // A second name for the old file shows whether the bytes were overwritten in place.
    ASSERT_EQ(::link(QFile::encodeName(Path()).constData(), QFile::encodeName(Path(QStringLiteral("old"))).constData()), 0);

    file.At(0).SetTotalRank(1);
    ASSERT_TRUE(file.Save(Path()));
    // The old name still holding the old bytes shows the save wrote a new file; two entries in the
    // directory show no temporary file was left behind.
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("old"))), before);
    EXPECT_NE(ReadBytes(Path()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // Saving onto a directory's path fails.
    EXPECT_FALSE(file.Save(dir.path()));
}

TEST_F(PointInfoFileTest, AFullDiskKeepsTheOldFileWhole)
{
    ASSERT_TRUE(file.Load(Fixture(QStringLiteral("two-records.dat"))));
    ASSERT_TRUE(file.Save(Path()));
    file.At(0).SetTotalRank(1);
    ExpectFileKeptOnFullDisk(Path(), [&] { return file.Save(Path()); }, "irank.dat");

    // A damaged file is copied aside before it is replaced; that copy is written the same way.
    WriteBytes(Path(), WithCount(ReadBytes(Path()), 3));
    ASSERT_TRUE(file.Load(Path()));
    ExpectFileKeptOnFullDisk(Path(), [&] { return file.Save(Path()); }, "damaged irank.dat");
}

TEST_F(PointInfoFileTest, PasswordOfAnEarlierFileMovesToTheStore)
{
    const QByteArray old = ReadBytes(Fixture(QStringLiteral("old-password.dat")));
    // The fixture must hold a password in the record's field, or the move checked below would
    // prove nothing.
    ASSERT_NE(old.mid(kPasswordField, 2), QByteArray(2, '\0'));

    ASSERT_TRUE(file.Load(Fixture(QStringLiteral("old-password.dat"))));
    QString stored;
    // Loading stores the password under the record's name.
    ASSERT_EQ(store.Read(QStringLiteral("Bob"), stored), CredentialStore::Status::Ok);
    EXPECT_EQ(stored, QStringLiteral("s3cret'pw"));
    QString password;
    ASSERT_TRUE(file.FindByUser(QStringLiteral("Bob")).GetRankingPassword(password));
    EXPECT_EQ(password, QStringLiteral("s3cret'pw"));

    ASSERT_TRUE(file.Save(Path()));
    QByteArray expected = old;
    // After the move, the saved file differs from the old one only in the cleared field.
    expected.replace(kPasswordField, 256, QByteArray(256, '\0'));
    EXPECT_EQ(ReadBytes(Path()), expected);
}

TEST_F(PointInfoFileTest, PasswordStaysInTheFileUntilTheStoreConfirms)
{
    const QByteArray old = ReadBytes(Fixture(QStringLiteral("old-password.dat")));
    store.SetFailing(true);
    ASSERT_TRUE(file.Load(Fixture(QStringLiteral("old-password.dat"))));
    ASSERT_TRUE(file.Save(Path()));
    // With the store failing, the password stays in the file and the saved bytes match the old
    // file.
    EXPECT_EQ(ReadBytes(Path()), old);
    QString password;
    ASSERT_TRUE(file.At(0).GetRankingPassword(password));
    EXPECT_EQ(password, QStringLiteral("s3cret'pw"));

    store.SetFailing(false);
    ASSERT_TRUE(file.Save(Path()));
    // Once the store works, the next save moves the password and clears the field.
    EXPECT_EQ(ReadBytes(Path()).mid(kPasswordField, 256), QByteArray(256, '\0'));
    EXPECT_TRUE(store.Contains(QStringLiteral("Bob")));
}

TEST_F(PointInfoFileTest, NewPasswordNeverReachesTheFile)
{
    const int index = file.AddRecord(QStringLiteral("Alice"));
    ASSERT_TRUE(file.At(index).SetRankingPassword(QStringLiteral("hunter2")));
    store.SetFailing(true);
    // After this failed set, the store still holds the first password, as the reload below shows.
    EXPECT_FALSE(file.At(index).SetRankingPassword(QStringLiteral("second")));
    ASSERT_TRUE(file.Save(Path()));
    store.SetFailing(false);

    const QByteArray bytes = ReadBytes(Path());
    EXPECT_EQ(bytes.mid(kPasswordField, 256), QByteArray(256, '\0'));
    for (const char *secret : {"hunter2", "second"}) {
        const QString text = QString::fromLatin1(secret);
        // Neither password appears anywhere in the file as UTF-16 bytes.
        EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)));
    }
    PointInfoFile reloaded(store);
    ASSERT_TRUE(reloaded.Load(Path()));
    QString password;
    ASSERT_TRUE(reloaded.At(0).GetRankingPassword(password));
    // The reloaded record reaches its password through the store, by name.
    EXPECT_EQ(password, QStringLiteral("hunter2"));
}

namespace {

// Whether the file counts the run by its token alone: the run named is no record's latest.
bool Counted(const PointInfoFile &file, const QString &token)
{
    // No record holds this name, so no record's latest run can match, and only the list of tokens
    // decides.
    return file.HasCounted(token, QStringLiteral("nobody"), PointStat());
}

// The runs whose points a file holds stand beside it, and name the file they go with: a
// crash between writing them and replacing the file leaves the new runs uncounted, so that
// their landing at the next start adds their points once; the file keeps its layout.
TEST_F(PointInfoFileTest, TheRunsCountedAreThoseOfTheFileInPlace)
{
    const QString first = QStringLiteral("0b7e7f5c-1111-4c1d-9a55-000000000001");
    const QString second = QStringLiteral("0b7e7f5c-2222-4c1d-9a55-000000000002");
    file.AddRecord(QStringLiteral("hanako"));
    file.NoteCounted(first);
    ASSERT_TRUE(file.Save(Path()));
    // The list goes beside the file: one record still takes kHeaderSize + kSize bytes.
    EXPECT_EQ(ReadBytes(Path()).size(), PointInfoFile::kHeaderSize + PointInfo::kSize) << "nothing added inside";

    PointInfoFile reread(store);
    ASSERT_TRUE(reread.Load(Path()));
    EXPECT_TRUE(Counted(reread, first));

    // The save of the second run is cut short after the list: the old file stays in place.
    const QByteArray before = ReadBytes(Path());
    reread.AddRecord(QStringLiteral("taro")); // what the second run added
    reread.NoteCounted(second);
    ASSERT_TRUE(reread.Save(Path()));
    // Only the file goes back to its earlier bytes; the list beside it stays as the second save
    // wrote it.
    WriteBytes(Path(), before);
    PointInfoFile afterCrash(store);
    ASSERT_TRUE(afterCrash.Load(Path()));
    EXPECT_TRUE(Counted(afterCrash, first));
    EXPECT_FALSE(Counted(afterCrash, second));

    // A list that is not ours counts nothing; the file itself still loads.
    WriteBytes(CountedRuns::PathBeside(Path()), QByteArray("run ") + first.toLatin1() + '\n');
    PointInfoFile foreign(store);
    ASSERT_TRUE(foreign.Load(Path()));
    EXPECT_FALSE(Counted(foreign, first));
}

} // namespace
