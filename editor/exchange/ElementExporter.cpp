#include "editor/exchange/ElementExporter.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "platform/SafeFileName.h"
#include "tools/QuestionCsvWriter.h"

namespace {

// What follows the success message when the file holds what the import refuses.
QString NotImportableNote(const QString &limitText)
{
    return QStringLiteral("\n\n%1。このファイルはそのままではインポートできません。").arg(limitText);
}

} // namespace

ElementExporter::Format ElementExporter::FormatOf(const QString &path)
{
    if (path.endsWith(QLatin1String(".zeldb7x"), Qt::CaseInsensitive))
        return Format::Xml;
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return Format::Csv;
    return Format::None;
}

QString ElementExporter::ProposedFileName(const QString &elementName)
{
    QString name = elementName;
    ReplaceInvalidFileNameChars(name);
    return name;
}

ElementExporter::ElementExporter(sqliteplus::StatementPtr handle) : handle_(std::move(handle)) {}

bool ElementExporter::Fail(const QString &message)
{
    message_ = message;
    return false;
}

bool ElementExporter::Export(int eid, const QString &path)
{
    message_.clear();
    lossNote_.clear();
    const QString failed = QStringLiteral("エクスポートに失敗しました(%1)").arg(path);
    switch (FormatOf(path)) {
    case Format::Xml: {
        CDbXmlWriter writer(handle_);
        writer.SetProgress(progress_);
        if (!writer.Write(eid, path))
            return Fail(writer.WasCancelled() ? QStringLiteral("エクスポートを中止しました") : failed);
        // Only a database made elsewhere, or the root written as a folder of its own, holds
        // a chain that deep: the file keeps it all, but the import will refuse it.
        if (!zdb3::FitsFolderDepth(0, writer.DeepestLevel()))
            lossNote_ = NotImportableNote(zdb3::FolderDepthLimitText());
        // A value an older build stored past the limit is written whole: nothing is lost,
        // and the maker is told that the import refuses it.
        if (writer.WroteValuePastLimit())
            lossNote_ += NotImportableNote(zdb3::ValueSizeLimitText());
        break;
    }
    case Format::Csv:
        if (!ExportCsv(eid, path))
            return false;
        break;
    case Format::None:
        return Fail(failed);
    }
    message_ = QStringLiteral("%1 にエクスポートしました").arg(path) + lossNote_;
    return true;
}

bool ElementExporter::ExportCsv(int eid, const QString &path)
{
    // The question-set file holds one set; one that holds no question would be refused
    // when read back, so neither a folder nor an empty set is written.
    if (eid == zdb3::kRootFolderId || zdb3::GetElementType(handle_, eid) == zdb3::kFolderType)
        return Fail(QStringLiteral("フォルダは CSV ファイルにエクスポートできません(%1)\n"
                                   "ZEL-XML DB (*.zeldb7x) を選んでください")
                        .arg(path));
    std::vector<int> qids;
    if (!zdb3::GetQuestionIdsWithAnswer(handle_, qids, eid))
        return Fail(QStringLiteral("エクスポートに失敗しました(%1)").arg(path));
    if (qids.empty())
        return Fail(QStringLiteral("正解文のある問題がないため，CSV ファイルにはエクスポートできません(%1)").arg(path));
    QString notKept;
    bool valuePastLimit = false;
    const QuestionCsvWriter writer(QuestionCsvWriter::kCommaFormat, handle_);
    const QuestionCsvWriter::Result result = writer.Write(eid, qids, path, &notKept, &valuePastLimit);
    if (valuePastLimit)
        lossNote_ = NotImportableNote(zdb3::ValueSizeLimitText());
    switch (result) {
    case QuestionCsvWriter::Result::Written:
        return true;
    case QuestionCsvWriter::Result::WrittenWithLoss:
        lossNote_ = QuestionCsvWriter::NotKeptNote(notKept, QStringLiteral("ZEL-XML DB (*.zeldb7x)")) + lossNote_;
        return true;
    case QuestionCsvWriter::Result::Failed:
        break;
    }
    return Fail(QStringLiteral("エクスポートに失敗しました(%1)").arg(path));
}
