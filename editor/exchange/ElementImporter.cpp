#include "editor/exchange/ElementImporter.h"

#include "editor/exchange/CDbXmlImporter.h"
#include "tools/CsvImporter.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// The outside library's import: file, database, target folder, and the target folder in /
// the created element out; non-zero for success. Texts are UTF-16, zero-terminated.
using ImportDb2Function = unsigned char (*)(const char16_t *file, const char16_t *database, int fid, int *created);

} // namespace

ElementImporter::Kind ElementImporter::KindOf(const QString &path)
{
    const QString last7 = path.right(7).toLower();
    const QString last3 = path.right(3).toLower();
    if (last7 == QLatin1String("zeldb7x"))
        return Kind::Xml;
    if (last7 == QLatin1String("zeldb5f") || last7 == QLatin1String("zeldb5s") || last3 == QLatin1String("zvf")
        || last3 == QLatin1String("zve"))
        return Kind::OldFormat;
    if (last3 == QLatin1String("csv"))
        return Kind::Csv;
    return Kind::None;
}

QString ElementImporter::ManualPage(const QString &path)
{
    switch (KindOf(path)) {
    case Kind::Csv:
        return QStringLiteral("問題集ファイル（CSV）の書き方");
    case Kind::Xml:
        return QStringLiteral("問題集の交換ファイル（.zeldb7x）");
    case Kind::OldFormat:
    case Kind::None:
        break;
    }
    return QString();
}

QString ElementImporter::CommandLineImportPath(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return QString();
    const QString &path = arguments[1];
    for (const char *suffix : {".zeldb5s", ".zeldb5f", ".zeldb7x", ".csv", ".zve", ".zvf"}) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return path;
    }
    return QString();
}

ElementImporter::ElementImporter(sqliteplus::StatementPtr handle, QString databasePath, QString programFolder)
    : handle_(std::move(handle)), databasePath_(std::move(databasePath)), programFolder_(std::move(programFolder))
{
}

bool ElementImporter::Fail(const QString &error)
{
    error_ = error;
    return false;
}

bool ElementImporter::ImportFile(const QString &path, int fid, std::vector<int> &created)
{
    error_.clear();
    cancelled_ = false;
    switch (KindOf(path)) {
    case Kind::Xml:
        return ImportXml(path, fid, created);
    case Kind::Csv:
        return ImportCsv(path, fid, created);
    case Kind::OldFormat:
        return ImportOldFormat(path, fid, created);
    case Kind::None:
        break;
    }
    return Fail(QStringLiteral("拡張子が不正です"));
}

bool ElementImporter::ImportXml(const QString &path, int fid, std::vector<int> &created)
{
    CDbXmlImporter importer(handle_, fid);
    importer.SetProgress(progress_);
    if (!importer.ImportFile(path)) {
        cancelled_ = importer.WasCancelled();
        return Fail(QStringLiteral("XML ファイルのインポートに失敗しました\n失敗原因：\n %1").arg(importer.ErrorText()));
    }
    created.insert(created.end(), importer.CreatedIds().begin(), importer.CreatedIds().end());
    return true;
}

bool ElementImporter::ImportCsv(const QString &path, int fid, std::vector<int> &created)
{
    CsvImporter importer(handle_);
    importer.SetReadProgress(readProgress_);
    importer.SetProgress(progress_);
    const int sid = importer.Run(path, fid);
    if (sid < 0) {
        cancelled_ = importer.WasCancelled();
        const QString reason =
            importer.GetError().isEmpty() ? QStringLiteral("ファイルが開けませんでした") : importer.GetError();
        return Fail(QStringLiteral("CSV ファイルのインポートに失敗しました\n失敗原因：\n %1").arg(reason));
    }
    created.push_back(sid);
    return true;
}

bool ElementImporter::ImportOldFormat(const QString &path, int fid, std::vector<int> &created)
{
    // Never by a bare name: the loader would search the system's folders for it.
    const QString libraryPath = QDir(programFolder_).absoluteFilePath(kLibraryName);
    QLibrary library(libraryPath);
    if (!QFileInfo(libraryPath).isFile() || !library.load())
        return Fail(QStringLiteral("ZelLib.dll が見つかりません"));
    auto importDb2 = reinterpret_cast<ImportDb2Function>(library.resolve("ImportDb2"));
    if (!importDb2) {
        library.unload();
        return Fail(QStringLiteral("ImportDb2 関数を取得できませんでした"));
    }
    int createdId = fid;
    const bool imported = importDb2(reinterpret_cast<const char16_t *>(path.utf16()),
                                    reinterpret_cast<const char16_t *>(databasePath_.utf16()), fid, &createdId)
        != 0;
    library.unload();
    if (!imported)
        return Fail(QStringLiteral("インポートに失敗しました"));
    created.push_back(createdId);
    return true;
}
