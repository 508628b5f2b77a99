// A file of the pending folder over any bytes: a run the program wrote, cut short by a
// crash of the disk, edited by hand, or of another kind altogether.
//
// Input: the file. What must hold:
// - the file is a run, whose text reads back as the same run, or it is set aside under
//   another name byte for byte, and the folder then holds no run;
// - a run read has the token it lies under in the folder, and its database.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include "study/PendingRunFolder.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString folder = fuzz::FilePath(QStringLiteral("pendingruns"));
    fuzz::EmptyFolder(fuzz::Folder());
    FUZZ_CHECK(QDir().mkpath(folder));
    const std::optional<FinishedRun> parsed = FinishedRun::FromJson(bytes);
    const QString name = (parsed ? parsed->token : QStringLiteral("run")) + QStringLiteral(".json");
    fuzz::WriteBytes(folder + u'/' + name, bytes);

    PendingRunFolder pending(folder);
    const PendingRunFolder::Contents contents = pending.Read();
    if (contents.runs.empty()) {
        FUZZ_CHECK(contents.setAside.size() == 1);
        FUZZ_CHECK(fuzz::ReadBytes(contents.setAside[0]) == bytes);
        FUZZ_CHECK(fuzz::Entries(folder) == QStringList{name + QStringLiteral(".damaged")});
        return 0;
    }
    FUZZ_CHECK(contents.runs.size() == 1 && contents.setAside.isEmpty());
    const FinishedRun &run = contents.runs[0];
    FUZZ_CHECK(!run.token.isEmpty() && !run.databasePath.isEmpty());
    FUZZ_CHECK(run.token + QStringLiteral(".json") == name);
    const std::optional<FinishedRun> again = FinishedRun::FromJson(run.ToJson());
    FUZZ_CHECK(again && again->ToJson() == run.ToJson());
    return 0;
}
