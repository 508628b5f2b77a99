#include "study/PendingRunFolder.h"

#include "platform/SafeFileWriter.h"
#include "platform/Trace.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const QString kFolderName = QStringLiteral("pendingruns");
const QString kSuffix = QStringLiteral(".json");
const QString kDamagedSuffix = QStringLiteral(".damaged");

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
    Contents contents;
    const QDir folder(folder_);
    for (const QString &name : folder.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        QFile file(path);
        std::optional<FinishedRun> run;
        if (file.open(QIODevice::ReadOnly))
            run = FinishedRun::FromJson(file.readAll());
        file.close();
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

QString PendingRunFolder::SetAside(const QString &path)
{
    QString aside = path + kDamagedSuffix;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + kDamagedSuffix + QString::number(n);
    if (!QFile::rename(path, aside)) {
        TraceErrorPrintf("cannot set aside %s\n", qPrintable(path));
        return path;
    }
    return aside;
}

QString PendingRunFolder::SetAsideMessage(const QStringList &paths)
{
    return QStringLiteral("保存待ちの学習記録のファイルが壊れていて読めませんでした。\n"
                          "記録はデータベースに保存されていません。ファイルは次の名前で残してあります。\n\n")
        + paths.join(u'\n');
}
