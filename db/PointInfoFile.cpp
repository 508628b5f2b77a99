#include "db/PointInfoFile.h"

#include "db/PointFields.h"
#include "platform/CredentialStore.h"
#include "platform/SafeFileWriter.h"
#include "platform/SmallLocalFile.h"
#include "platform/Trace.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace {

constexpr int kMagicSize = 16;
const QByteArray kMagic("ZEL PointInfo \0\0", kMagicSize);

QString AbsolutePath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// "irank.dat.damaged", then "irank.dat.damaged.2", ... : an earlier copy is never replaced.
QString FreeSetAsideName(const QString &path)
{
    const QString base = path + QStringLiteral(".damaged");
    QString candidate = base;
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = base + QLatin1Char('.') + QString::number(i);
    return candidate;
}

// Whether the block's latest run is this run: the same end time, set and question. A run
// without an end time is none that a record can name.
bool IsLatestRun(const PointStat &block, const PointStat &run)
{
    return run.LatestTime() != 0 && block.LatestTime() == run.LatestTime() && block.LatestSet() == run.LatestSet()
           && (run.LatestQuestion().isEmpty() || block.LatestQuestion() == run.LatestQuestion());
}

} // namespace

PointInfoFile::PointInfoFile(CredentialStore &store) : store_(store) {}

bool PointInfoFile::Load(const QString &path)
{
    const SmallLocalFile::Contents file = SmallLocalFile::Read(path, kMaxFileBytes, SmallLocalFile::Links::Follow);
    // Read once: the runs counted are matched to the whole file, and the records are read
    // from the same bytes.
    counted_.Read(path, CountedRuns::HashOf(file.bytes));
    if (file.status == SmallLocalFile::Status::TooLarge) {
        // No learner's record is read from it, nor lost: it is copied aside before the next
        // save to that path.
        records_.clear();
        damagedPath_ = AbsolutePath(path);
        TraceErrorPrintf("PointInfoFile::Load %s : larger than any file of ours\n", qPrintable(path));
        return true;
    }
    if (!file.IsRead())
        return false;
    QBuffer in;
    in.setData(file.bytes);
    in.open(QIODevice::ReadOnly);
    if (in.read(kMagicSize) != kMagic)
        return false;

    const qint64 available = in.size() - kHeaderSize;
    qint64 count = -1;
    char countBytes[4];
    if (in.read(countBytes, sizeof countBytes) == sizeof countBytes)
        count = point_fields::ReadInt(countBytes);

    // The count decides how many records are read, but never more than the file holds;
    // a count that cannot be right gives way to the records the file does hold.
    const qint64 whole = available > 0 ? available / PointInfo::kSize : 0;
    const qint64 readable = count < 0 ? whole : qMin(count, whole);
    std::vector<PointInfo> records;
    records.reserve(size_t(readable));
    PointInfo::Bytes bytes;
    for (qint64 i = 0; i < readable; ++i) {
        if (in.read(bytes.data(), PointInfo::kSize) != PointInfo::kSize)
            break;
        records.emplace_back(bytes);
        records.back().AttachCredentialStore(&store_);
    }

    const bool damaged = count < 0 || available != count * PointInfo::kSize
                         || qint64(records.size()) != count;
    records_ = std::move(records);
    damagedPath_ = damaged ? AbsolutePath(path) : QString();
    if (damaged)
        TraceErrorPrintf("PointInfoFile::Load %s : damaged, %d records read\n",
                     qPrintable(path), Count());
    MovePasswordsToStore();
    return true;
}

bool PointInfoFile::Save(const QString &path)
{
    if (damagedPath_ == AbsolutePath(path) && QFileInfo::exists(path)
        && !CopyDamagedFileAside(path))
        return false;
    MovePasswordsToStore();

    char countBytes[4];
    point_fields::WriteInt(countBytes, qint32(records_.size()));
    QByteArray bytes = kMagic + QByteArray(countBytes, sizeof countBytes);
    bytes.reserve(kHeaderSize + qsizetype(records_.size()) * PointInfo::kSize);
    for (const PointInfo &record : records_) {
        const PointInfo::Bytes recordBytes = record.ToBytes();
        bytes.append(recordBytes.data(), PointInfo::kSize);
    }
    // The runs first: a crash before the file is replaced leaves a list that does not name
    // the file in place, whose new runs therefore do not count. A list that cannot be
    // written keeps no run's points out of the file: the learner's record itself names the
    // run last added (HasCounted).
    const QByteArray hash = CountedRuns::HashOf(bytes);
    countedRunsUnsaved_ = !counted_.IsEmpty() && !counted_.Write(path, hash);
    if (countedRunsUnsaved_)
        TraceErrorPrintf("PointInfoFile::Save cannot write %s\n", qPrintable(CountedRuns::PathBeside(path)));
    if (!SafeFileWriter::WriteFile(path, bytes))
        return false;
    counted_.Confirm();
    if (damagedPath_ == AbsolutePath(path))
        damagedPath_.clear();
    return true;
}

bool PointInfoFile::HasCounted(const QString &token, const QString &userName, const PointStat &run) const
{
    if (counted_.Has(token))
        return true;
    const int index = Find(userName);
    return index >= 0 && IsLatestRun(records_[size_t(index)].PendingTotal(), run);
}

QString PointInfoFile::CountedRunsUnsavedMessage(const QString &path)
{
    return QStringLiteral("インターネットランキング関連情報ファイルに得点を加えた学習記録の一覧を、次のファイルに書き込めませんでした。\n%1\n"
                          "得点はインターネットランキング関連情報ファイルに保存しました。このファイルに書き込めるようにしてください。")
        .arg(CountedRuns::PathBeside(path));
}

bool PointInfoFile::CopyDamagedFileAside(const QString &path)
{
    const QString aside = FreeSetAsideName(path);
    if (!SafeFileWriter::CopyFile(path, aside)) {
        TraceErrorPrintf("PointInfoFile::Save cannot copy the damaged %s aside\n", qPrintable(path));
        return false;
    }
    setAsidePath_ = aside;
    damagedPath_.clear();
    return true;
}

// A password is blanked in the record only after the store has confirmed it; until then
// the record keeps it, so a store that is unavailable loses no password.
void PointInfoFile::MovePasswordsToStore()
{
    for (PointInfo &record : records_) {
        const QString password = record.PasswordLeftInFile();
        if (password.isEmpty())
            continue;
        if (store_.Write(record.Name(), password) == CredentialStore::Status::Ok)
            record.ClearPasswordLeftInFile();
        else
            TraceErrorPrintf("PointInfoFile : the ranking password of a learner stays in the file: %s\n",
                         qPrintable(store_.LastError()));
    }
}

int PointInfoFile::Find(const QString &name) const
{
    // A record keeps at most 127 characters of a name; a longer name must still find the
    // record made for it, or every run would add another.
    const QString key = point_fields::FitText(name);
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].Name() == key)
            return int(i);
    }
    return -1;
}

PointInfo &PointInfoFile::FindByUser(const QString &name)
{
    const int index = Find(name);
    if (index < 0)
        throw QStringLiteral("Cannot Find the User's Info");
    return records_[size_t(index)];
}

PointInfo &PointInfoFile::At(int index)
{
    if (index < 0 || index >= Count())
        throw QStringLiteral("Out of Index");
    return records_[size_t(index)];
}

int PointInfoFile::AddRecord(const QString &name)
{
    if (Find(name) >= 0)
        return -1;
    PointInfo record;
    record.SetName(name);
    record.AttachCredentialStore(&store_);
    records_.push_back(record);
    return Count() - 1;
}

QString PointInfoFile::DamageMessage() const
{
    return QStringLiteral("インターネットランキング関連情報ファイルが壊れていたため、読み取れた %1 人分の記録だけを読み込みました。\n"
                          "元のファイルは次に保存するとき、別の名前で残します。")
        .arg(Count());
}
