#include "db/LockPatience.h"
#include "editor/exchange/ElementExporter.h"
#include "editor/exchange/ElementImporter.h"
#include "tests/support/ExchangeDatabase.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"

// A set holding a value that an older build stored past the value limit: the export writes it
// whole, in either format, and says that its own import refuses the file, which it does.
// A value at the limit exports with the plain message.

namespace {

constexpr int kSid = 500;
constexpr int kQid = 1000000;

struct ExportCase
{
    const char *name;
    const char *file;
    qint64 descriptionBytes;
    bool told;
};

const ExportCase kCases[] = {
    {"exchange file, value at the limit", "set.zeldb7x", zdb3::kMaxValueBytes, false},
    {"exchange file, value one byte past", "set.zeldb7x", zdb3::kMaxValueBytes + 1, true},
    {"question-set file, value at the limit", "set.csv", zdb3::kMaxValueBytes, false},
    {"question-set file, value one byte past", "set.csv", zdb3::kMaxValueBytes + 1, true},
};

} // namespace

TEST(ExportValuePastLimit, TheExportSaysWhenItsImportWouldRefuseTheFile)
{
    for (const ExportCase &c : kCases) {
        SCOPED_TRACE(c.name);
        ExchangeDatabase db;
        ASSERT_TRUE(db.IsReady());
        db.AddElement(kSid, zdb3::kEditorSectionType, QStringLiteral("old set"), zdb3::kRootFolderId);
        db.AddQuestion(kSid, kQid, QStringLiteral("q"), QStringLiteral("a"));
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET description=? WHERE qid=?"),
                               {QString(c.descriptionBytes, u'd'), kQid}));

        const QString path = db.FilePath(QString::fromLatin1(c.file));
        ElementExporter exporter(db.handle);
        ASSERT_TRUE(exporter.Export(kSid, path)) << exporter.Message().toStdString();
        const QString plain = path + QStringLiteral(" にエクスポートしました");
        EXPECT_EQ(exporter.Message(), c.told ? plain + QStringLiteral("\n\n") + zdb3::ValueSizeLimitText()
                                                   + QStringLiteral("。このファイルはそのままではインポートできません。")
                                             : plain);

        ElementImporter importer(db.path, db.FilePath(QStringLiteral("program")), kWritePatienceMsec);
        std::vector<int> created;
        importer.ImportFile(path, zdb3::kRootFolderId, created);
        EXPECT_EQ(created.empty(), c.told) << importer.ErrorText().toStdString();
    }
}
