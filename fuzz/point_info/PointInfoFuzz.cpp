// The point statistics file ("irank.dat") over any bytes: cut short, padded, with a wrong
// count or damaged records.
//
// Input: a learner's name (a FuzzInput part), a byte saying whether the credential store
// works, then the file. What must hold:
// - a file without the magic is not loaded and nothing is read from it;
// - no more records are read than the file holds whole;
// - a damaged file is copied aside byte for byte before its path is written;
// - an intact file saved as loaded keeps every byte, only the passwords of an earlier
//   version leave it, and only once the credential store has taken them;
// - a record added reads back, and every record reads back as it was saved.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzInput.h"

#include "db/PointFields.h"
#include "db/PointInfoFile.h"
#include "tests/support/MemoryCredentialStore.h"

namespace {

constexpr int kPasswordOffset = 512;

// The file as a save of the loaded records must write it: the bytes as read, the password
// fields cleared where the store took the password.
QByteArray ExpectedSave(const QByteArray &original, int count, bool storeWorks)
{
    QByteArray expected = original;
    if (!storeWorks)
        return expected;
    MemoryCredentialStore failing;
    failing.SetFailing(true);
    PointInfoFile asRead(failing);
    FUZZ_CHECK(asRead.Load(fuzz::FilePath(QStringLiteral("irank.dat"))));
    for (int i = 0; i < count; ++i) {
        if (!asRead.At(i).PasswordLeftInFile().isEmpty())
            expected.replace(PointInfoFile::kHeaderSize + qsizetype(i) * PointInfo::kSize + kPasswordOffset,
                             point_fields::kTextBytes, QByteArray(point_fields::kTextBytes, '\0'));
    }
    return expected;
}

void CheckSameRecords(PointInfoFile &saved, const QString &path)
{
    // A store that takes nothing, so the records read back as they were written.
    MemoryCredentialStore store;
    store.SetFailing(true);
    PointInfoFile reloaded(store);
    FUZZ_CHECK(reloaded.Load(path));
    FUZZ_CHECK(!reloaded.IsDamaged());
    FUZZ_CHECK(reloaded.Count() == saved.Count());
    for (int i = 0; i < saved.Count(); ++i)
        FUZZ_CHECK(reloaded.At(i).ToBytes() == saved.At(i).ToBytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString name = input.Text();
    const bool storeWorks = input.Byte() % 4 != 0;
    const QByteArray original = input.Rest();

    fuzz::EmptyFolder(fuzz::Folder());
    const QString path = fuzz::FilePath(QStringLiteral("irank.dat"));
    fuzz::WriteBytes(path, original);

    MemoryCredentialStore store;
    store.SetFailing(!storeWorks);
    PointInfoFile file(store);
    if (!file.Load(path)) {
        FUZZ_CHECK(file.Count() == 0);
        FUZZ_CHECK(!original.startsWith(QByteArray("ZEL PointInfo \0\0", 16)));
        return 0;
    }
    FUZZ_CHECK(qint64(file.Count()) * PointInfo::kSize <= qMax<qint64>(0, original.size() - PointInfoFile::kHeaderSize));

    if (file.IsDamaged()) {
        FUZZ_CHECK(!file.DamageMessage().isEmpty());
    } else {
        const QString copy = fuzz::FilePath(QStringLiteral("copy.dat"));
        FUZZ_CHECK(file.Save(copy));
        FUZZ_CHECK(fuzz::ReadBytes(copy) == ExpectedSave(original, file.Count(), storeWorks));
    }

    const bool hadName = file.Find(name) >= 0;
    FUZZ_CHECK((file.AddRecord(name) < 0) == hadName);
    const bool wasDamaged = file.IsDamaged();
    FUZZ_CHECK(file.Save(path));
    if (wasDamaged) {
        FUZZ_CHECK(file.SetAsidePath() == path + QStringLiteral(".damaged"));
        FUZZ_CHECK(fuzz::ReadBytes(file.SetAsidePath()) == original);
    }
    CheckSameRecords(file, path);
    MemoryCredentialStore other;
    PointInfoFile reloaded(other);
    FUZZ_CHECK(reloaded.Load(path) && reloaded.Find(name) >= 0);
    return 0;
}
