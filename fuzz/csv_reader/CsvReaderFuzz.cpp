// The question-set file reader over any bytes: any encoding, stray or unclosed quotes,
// missing header lines, rows longer or shorter than the column names.
//
// Input: the file alone. What must hold:
// - every line splits into at least one field, and the fields written back by the writer
//   (comma and tab forms) split into the same fields again;
// - an import either makes one new set holding no more questions than the file has rows,
//   or fails with a reason and leaves the database as it was.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Schema.h"
#include "tools/CsvImporter.h"
#include "tools/CsvLines.h"
#include "tools/QuestionCsvWriter.h"

namespace {

// The first rows of a file are its header block; the questions follow.
constexpr int kHeaderLines = 4;

void CheckFieldsRoundTrip(const CsvLines &lines)
{
    QStringList fields;
    QStringList again;
    for (int i = 0; i < lines.Count(); ++i) {
        FUZZ_CHECK(lines.GetFields(i, fields));
        FUZZ_CHECK(!fields.isEmpty());
        for (int format : {QuestionCsvWriter::kCommaFormat, QuestionCsvWriter::kTabFormat}) {
            SplitCsvLine(QuestionCsvWriter::JoinCsvFields(format, fields), again);
            FUZZ_CHECK(again == fields);
        }
    }
}

int CountRows(const sqliteplus::StatementPtr &handle, QStringView table)
{
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM %s", table);
}

void CheckImport(const CsvLines &lines)
{
    sqliteplus::Connection connection;
    connection.Open(fuzz::FilePath(QStringLiteral("import.zeldb7")), sqliteplus::Connection::kOpenCreate);
    const auto handle = sqliteplus::NewStatement(connection);
    FUZZ_CHECK(zdb3::CreateBaseTables(handle));
    const int elementsBefore = CountRows(handle, u"element_info");
    const int questionsBefore = CountRows(handle, u"question");

    CsvImporter importer(handle);
    const int sid = importer.RunLines(lines, zdb3::kRootFolderId);
    if (sid < 0) {
        FUZZ_CHECK(!importer.GetError().isEmpty());
        FUZZ_CHECK(CountRows(handle, u"element_info") == elementsBefore);
        FUZZ_CHECK(CountRows(handle, u"question") == questionsBefore);
        return;
    }
    FUZZ_CHECK(CountRows(handle, u"element_info") == elementsBefore + 1);
    std::vector<int> qids;
    FUZZ_CHECK(zdb3::GetSectionQuestionIds(handle, qids, sid));
    FUZZ_CHECK(int(qids.size()) <= qMax(0, lines.Count() - kHeaderLines));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CsvLines lines;
    lines.LoadBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    CheckFieldsRoundTrip(lines);

    fuzz::EmptyFolder(fuzz::Folder());
    CheckImport(lines);
    return 0;
}
