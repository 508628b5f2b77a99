// The exchange file reader over any bytes: any encoding declaration, broken or unbalanced
// tags, unknown tags, values in the wrong places, ids already taken.
//
// Input: the file alone. What must hold:
// - an import either fails with a reason and leaves the database as it was, or makes at
//   least one folder or set below the target folder and commits;
// - the question already in the database is never changed, whatever ids the file names;
// - what an import made, written again and read into a fresh database, writes the same
//   file once more.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/Schema.h"
#include "editor/exchange/CDbXmlImporter.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "tests/support/ModelRows.h"

namespace {

QString Rows(const sqliteplus::StatementPtr &handle)
{
    QString dump;
    for (const char *table : {"element_info", "folder", "section", "question"}) {
        sqliteplus::CursorPtr cursor =
            handle->Query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        while (cursor->Next()) {
            for (int i = 0; i < cursor->ColumnCount(); ++i)
                dump += cursor->GetString(i) + u'|';
            dump += u'\n';
        }
    }
    return dump;
}

struct Database
{
    explicit Database(const QString &name)
    {
        connection.Open(fuzz::FilePath(name), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection);
        FUZZ_CHECK(zdb3::CreateBaseTables(handle));
    }
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
};

const QString kKeptQuestion = QStringLiteral("SELECT question || '/' || answer FROM question WHERE qid=1");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EmptyFolder(fuzz::Folder());
    const QString input = fuzz::FilePath(QStringLiteral("in.zeldb7x"));
    fuzz::WriteBytes(input, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    Database db(QStringLiteral("a.zeldb7"));
    FUZZ_CHECK(modelrows::AddQuestion(db.handle, modelrows::Question(1, QStringLiteral("q"), QStringLiteral("a"))));
    const QString before = Rows(db.handle);

    CDbXmlImporter importer(db.handle, 0);
    if (!importer.ImportFile(input)) {
        FUZZ_CHECK(!importer.ErrorText().isEmpty());
        FUZZ_CHECK(importer.CreatedIds().empty());
        FUZZ_CHECK(Rows(db.handle) == before);
        return 0;
    }
    FUZZ_CHECK(!importer.CreatedIds().empty());
    QString kept;
    FUZZ_CHECK(GetSqlStringOf(db.handle, kept, kKeptQuestion) && kept == QStringLiteral("q/a"));

    const int top = importer.CreatedIds().front();
    const QString first = fuzz::FilePath(QStringLiteral("first.zeldb7x"));
    FUZZ_CHECK(CDbXmlWriter(db.handle).Write(top, first));
    Database other(QStringLiteral("b.zeldb7"));
    CDbXmlImporter again(other.handle, 0);
    FUZZ_CHECK(again.ImportFile(first));
    const QString second = fuzz::FilePath(QStringLiteral("second.zeldb7x"));
    FUZZ_CHECK(CDbXmlWriter(other.handle).Write(again.CreatedIds().front(), second));
    FUZZ_CHECK(fuzz::ReadBytes(first) == fuzz::ReadBytes(second));
    return 0;
}
