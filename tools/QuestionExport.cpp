#include "tools/QuestionExport.h"

#include "platform/SafeFileName.h"
#include "platform/SafeFileWriter.h"
#include "platform/Trace.h"
#include "tools/QuestionCsvWriter.h"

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

QString QuestionExport::FailedMessage(Format format)
{
    return format == Format::Text ? QStringLiteral("作成できませんでした") : QStringLiteral("CSV 形式で出力できませんでした");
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

QuestionExport::Outcome QuestionExport::Export(const sqliteplus::StatementPtr &handle, Format format, int sid,
                                               const std::vector<int> &qids, const QString &path,
                                               const QuestionListing::Progress &progress)
{
    const QString written = QStringLiteral("%1 に出力しました").arg(path);
    bool stopped = false;
    // The questions are read, then their lines made: each half of the whole.
    const auto stage = [&](qint64 before) {
        return [&, before](qint64 done, qint64 total) {
            stopped = stopped || (progress && !progress(before + done, 2 * total));
            return !stopped;
        };
    };
    const Outcome cancelled{false, QString(), true};
    if (format == Format::Text) {
        // Read once: the fit width comes from the same pass. A set not read whole is not
        // written as if it were.
        QuestionListing listing;
        const qint64 count = qint64(qids.size());
        if (!listing.Load(qids, handle, stage(0)))
            return stopped ? cancelled : Outcome{false, FailedMessage(format)};
        listing.Layout(listing.FitWidth(), false);
        // UTF-16LE with its byte-order mark, each line followed by LF: the text's own units
        // are the file's bytes on this machine. Not committed, the writer removes the file.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        SafeFileWriter writer(path);
        const bool whole = writer.Write("\xFF\xFE", 2) && listing.WriteText([&writer](QStringView piece) {
            return writer.Write(reinterpret_cast<const char *>(piece.utf16()), piece.size() * 2);
        }, stage(count));
        // The last look before the file is put in place: a cancel after it changes nothing.
        if (whole && stage(count)(count, count) && writer.Commit())
            return {true, written};
        return stopped ? cancelled : Outcome{false, FailedMessage(format)};
    }
    if (progress && !progress(0, 0))
        return cancelled;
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
    return {false, FailedMessage(format)};
}
