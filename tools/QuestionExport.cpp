#include "tools/QuestionExport.h"

#include "platform/SafeFileName.h"
#include "platform/SafeFileWriter.h"
#include "platform/Trace.h"
#include "tools/QuestionCsvWriter.h"
#include "tools/QuestionListing.h"

#include <QDir>
#include <QStandardPaths>

QString QuestionExport::Extension(Format format)
{
    switch (format) {
    case Format::Comma:
        return QStringLiteral("csv");
    case Format::Tab:
        return QStringLiteral("xls");
    case Format::Text:
        break;
    }
    return QStringLiteral("txt");
}

QString QuestionExport::DeriveOutputPath(const QString &path, Format format, const QString &setName,
                                         const QString &defaultFolder)
{
    const QString extension = Extension(format);
    if (path.isEmpty()) {
        QString safeName = setName;
        ReplaceInvalidFileNameChars(safeName);
        const QString derived = defaultFolder + u'/' + safeName + u'.' + extension;
        TracePrintf("path : %s\n", derived.toLocal8Bit().constData());
        return derived;
    }
    // Only a dot in the file name starts its suffix: the folders above may hold dots.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < nameStart)
        return path + u'.' + extension;
    return path.left(dot + 1) + extension;
}

QuestionExport::Format QuestionExport::FormatOfPath(const QString &path)
{
    const QString suffix = path.right(3).toLower();
    if (suffix == QLatin1String("csv"))
        return Format::Comma;
    if (suffix == QLatin1String("xls"))
        return Format::Tab;
    return Format::Text;
}

QString QuestionExport::DefaultFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir(desktop).exists())
        return desktop;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool QuestionExport::WriteListing(const QString &text, const QString &path)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return SafeFileWriter::WriteFile(path, bytes);
}

QuestionExport::Outcome QuestionExport::Export(const sqliteplus::StatementPtr &handle, Format format, int sid,
                                               const std::vector<int> &qids, const QString &path)
{
    const QString written = QStringLiteral("%1 に出力しました").arg(path);
    if (format == Format::Text) {
        // Read once: the fit width comes from the same pass. A set not read whole is not
        // written as if it were.
        QuestionListing listing;
        if (!listing.Load(qids, handle))
            return {false, QStringLiteral("作成できませんでした")};
        listing.Layout(listing.FitWidth(), false);
        if (!WriteListing(listing.Text(), path))
            return {false, QStringLiteral("作成できませんでした")};
        return {true, written};
    }
    const int code = format == Format::Comma ? QuestionCsvWriter::kCommaFormat : QuestionCsvWriter::kTabFormat;
    QString notKept;
    switch (QuestionCsvWriter(code, handle).Write(sid, qids, path, &notKept)) {
    case QuestionCsvWriter::Result::Written:
        return {true, written};
    case QuestionCsvWriter::Result::WrittenWithLoss:
        return {true,
                written + QuestionCsvWriter::NotKeptNote(notKept, QStringLiteral("Excel 形式（タブ区切り、Unicode）"))};
    case QuestionCsvWriter::Result::Failed:
        break;
    }
    return {false, QStringLiteral("CSV 形式で出力できませんでした")};
}
