#include "study/PendingRunFolder.h"

#include "platform/SafeFileWriter.h"
#include "platform/SmallLocalFile.h"
#include "platform/Trace.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFolderName = QStringLiteral("pendingruns");
const QString kSuffix = QStringLiteral(".json");
const QString kDamagedSuffix = QStringLiteral(".damaged");

bool EntryExists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The whole of a run's file; nothing for anything else. The folder's entries are the
// program's own: a link is none of them, and is not followed.
std::optional<QByteArray> ReadRunFile(const QString &path)
{
    SmallLocalFile::Contents contents
        = SmallLocalFile::Read(path, PendingRunFolder::kMaxRunFileBytes, SmallLocalFile::Links::Refuse);
    if (!contents.IsRead())
        return std::nullopt;
    return std::move(contents.bytes);
}

} // namespace

QString PendingRunFolder::InOptionsFolder(const QString &optionsFolder)
{
    return QDir(optionsFolder).filePath(kFolderName);
}

PendingRunFolder::PendingRunFolder(QString folder) : folder_(std::move(folder))
{
}

QString PendingRunFolder::FilePath(const QString &token) const
{
    return QDir(folder_).filePath(token + kSuffix);
}

bool PendingRunFolder::Keep(const FinishedRun &run)
{
    const std::lock_guard writing(writing_);
    if (!QDir().mkpath(folder_)) {
        TraceErrorPrintf("cannot make the folder %s\n", qPrintable(folder_));
        return false;
    }
    SafeFileWriter file(FilePath(run.token));
    if (file.Write(run.ToJson()) && file.Commit())
        return true;
    TraceErrorPrintf("cannot keep the run %s : %s\n", qPrintable(run.token), qPrintable(file.ErrorString()));
    return false;
}

bool PendingRunFolder::Forget(const QString &token)
{
    QFile file(FilePath(token));
    if (!file.exists() || file.remove())
        return true;
    TraceErrorPrintf("cannot remove %s : %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return false;
}

PendingRunFolder::Contents PendingRunFolder::Read()
{
    SettleTemporaryFiles();
    Contents contents;
    const QDir folder(folder_);
    // Entries of every kind, so that none under a run file's name is passed over unnamed.
    const QDir::Filters everyKind = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    for (const QString &name : folder.entryList({QStringLiteral("*") + kSuffix}, everyKind, QDir::Name)) {
        const QString path = folder.filePath(name);
        std::optional<FinishedRun> run;
        if (const std::optional<QByteArray> text = ReadRunFile(path))
            run = FinishedRun::FromJson(*text);
        // A file whose name is not its run's token could not be removed once the run
        // landed: it is set aside with the damaged ones.
        if (run && name == run->token + kSuffix)
            contents.runs.push_back(std::move(*run));
        else
            contents.setAside << SetAside(path);
    }
    std::stable_sort(contents.runs.begin(), contents.runs.end(),
                     [](const FinishedRun &a, const FinishedRun &b) { return a.endTime < b.endTime; });
    return contents;
}

// Renamed as it stands: a link is renamed, not what it points to.
QString PendingRunFolder::SetAside(const QString &path)
{
    QString aside = path + kDamagedSuffix;
    for (int n = 2; EntryExists(aside); ++n)
        aside = path + kDamagedSuffix + QString::number(n);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        TraceErrorPrintf("cannot set aside %s : %s\n", qPrintable(path), std::strerror(errno));
        return path;
    }
    return aside;
}

// The temporary files of writes that a kill cut short. One written whole, killed only
// before its rename, holds a run kept nowhere else: it takes its run's name and lands with
// the others. The rest were cut short while the run was still in memory only, or hold a run
// whose file is there: they go.
void PendingRunFolder::SettleTemporaryFiles()
{
    const std::lock_guard writing(writing_);
    const QDir folder(folder_);
    const QStringList names = folder.entryList({SafeFileWriter::TemporaryNamePattern(QStringLiteral("*") + kSuffix)},
                                               QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        std::optional<FinishedRun> run;
        if (const std::optional<QByteArray> text = ReadRunFile(path))
            run = FinishedRun::FromJson(*text);
        const bool whole = run && name.startsWith(run->token + kSuffix) && !EntryExists(FilePath(run->token));
        const QByteArray from = QFile::encodeName(path);
        if (whole ? ::rename(from.constData(), QFile::encodeName(FilePath(run->token)).constData()) != 0
                  : ::unlink(from.constData()) != 0)
            TraceErrorPrintf("cannot settle %s : %s\n", from.constData(), std::strerror(errno));
    }
}

QString PendingRunFolder::SetAsideMessage(const QStringList &paths)
{
    return QStringLiteral("保存待ちの学習記録のファイルが壊れていて読めませんでした。\n"
                          "記録はデータベースに保存されていません。ファイルは次の名前で残してあります。\n\n")
        + paths.join(u'\n');
}
