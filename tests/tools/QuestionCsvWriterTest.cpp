/*
 * Tests exporting question sets as comma CSV, tab-separated UTF-16 and a text listing. Export runs
 * both through QuestionCsvWriter directly and through QuestionExport, which adds the result
 * message and the choice of output path. Output is checked three ways: byte for byte against
 * ExportDatabase fixtures, against rows from BuildExportRow, and by importing it with CsvImporter
 * and comparing what comes back. Each test gets a fresh ExportDatabase and writes into its
 * directory.
 */
#include "tests/support/ExportDatabase.h"
#include "tools/CsvImporter.h"
#include "tools/CsvLines.h"
#include "tools/QuestionCsvWriter.h"
#include "tools/QuestionExport.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file fails the comparison
// instead of the test crashing.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class QuestionCsvWriterTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    QString OutPath(const QString &name) const { return db.dir.filePath(name); }

    ExportDatabase db;
};

// Each case writes one file named after its fixture and compares both the result code and every
// byte.
TEST_F(QuestionCsvWriterTest, FilesMatchTheFixturesByteForByte)
{
    struct Case
    {
        int format;
        int sid;
        std::vector<int> qids;
        const char *expected;
    };
    const Case cases[] = {
        // Seven answers cut to five; a comma and quotes quoted; a TAB, an LF and a CR quoted.
        {QuestionCsvWriter::kCommaFormat, ExportDatabase::kSetId, ExportDatabase::SetQids(), "comma.csv"},
        // The same fields in UTF-16 with TABs: the comma field is quoted all the same.
        {QuestionCsvWriter::kTabFormat, ExportDatabase::kSetId, ExportDatabase::SetQids(), "tab.xls"},
        // No description: an empty third line.
        {QuestionCsvWriter::kCommaFormat, ExportDatabase::kPlainSetId, {1000010}, "nodescription.csv"},
    };
    for (const Case &c : cases) {
        const QString path = OutPath(QString::fromLatin1(c.expected));
        // Write takes the set id, the qids in the order wanted and the output path, and returns a
        // Result.
        EXPECT_EQ(QuestionCsvWriter(c.format, db.handle).Write(c.sid, c.qids, path),
                  QuestionCsvWriter::Result::Written);
        EXPECT_EQ(ReadFile(path), ExportDatabase::FixtureBytes(c.expected)) << c.expected;
    }
}

// Lines follow the order of the qids given, over several batches of reads, a qid named
// twice gives its line twice and a qid without a question a line of empty fields.
TEST_F(QuestionCsvWriterTest, LinesFollowTheGivenQidsWhateverTheDatabaseReturns)
{
    // 1999999 names no question in the fixture database.
    const int gone = 1999999;
    std::vector<int> qids;
    // 300 rounds of four qids plus three more give 1203 lines, with repeats and the missing qid
    // scattered through them.
    for (int round = 0; round < 300; ++round)
        qids.insert(qids.end(), {1000003, gone, 1000001, 1000000});
    qids.insert(qids.end(), {1000002, 1000002, 1000003});

    const QuestionCsvWriter writer(QuestionCsvWriter::kTabFormat, db.handle);
    const QString headerOnly = OutPath(QStringLiteral("header.xls"));
    // Writing no qids gives the header alone, and the full file must start with exactly those
    // bytes.
    ASSERT_EQ(writer.Write(ExportDatabase::kSetId, {}, headerOnly), QuestionCsvWriter::Result::Written);
    QString expected;
    for (int qid : qids) {
        // A missing question becomes kColumnCount empty fields, which is kColumnCount - 1 TABs.
        expected += qid == gone ? QString(QuestionCsvWriter::kColumnCount - 1, u'\t')
                                : QuestionCsvWriter::BuildExportRow(QuestionCsvWriter::kTabFormat,
                                                                    zdb3::LoadQuestion(db.handle, qid));
        expected += u'\n';
    }
    const QString path = OutPath(QStringLiteral("order.xls"));
    ASSERT_EQ(writer.Write(ExportDatabase::kSetId, qids, path), QuestionCsvWriter::Result::Written);
    // The expected rows are appended as the QString's raw UTF-16 code units, two bytes each, in
    // host byte order.
    EXPECT_EQ(ReadFile(path), ReadFile(headerOnly) + QByteArray(reinterpret_cast<const char *>(expected.utf16()),
                                                                  expected.size() * 2));
}

// Format 0 joins with commas and format 2 with TABs. A field holding a comma or a quote is wrapped
// in quotes, with its own quotes doubled; an empty field stays empty.
TEST_F(QuestionCsvWriterTest, JoinsAndQuotesFieldsByFormat)
{
    const QStringList fields = {QStringLiteral("a"), QStringLiteral("b,c"), QString(), QStringLiteral("\"q\"")};
    EXPECT_EQ(QuestionCsvWriter::JoinCsvFields(0, fields), QStringLiteral("a,\"b,c\",,\"\"\"q\"\"\""));
    EXPECT_EQ(QuestionCsvWriter::JoinCsvFields(2, fields), QStringLiteral("a\t\"b,c\"\t\t\"\"\"q\"\"\""));
    // Any other format has no separator.
    EXPECT_EQ(QuestionCsvWriter::JoinCsvFields(7, {QStringLiteral("x"), QStringLiteral("y")}), QStringLiteral("xy"));
    // Counting commas gives the column count only while no header name contains a comma.
    EXPECT_EQ(QuestionCsvWriter::BuildExportHeader(0).count(u',') + 1, QuestionCsvWriter::kColumnCount);
}

// The comma form's code page has no é, so it is written as "?" and Write returns WrittenWithLoss,
// not Written.
TEST_F(QuestionCsvWriterTest, CommaFormWritesCharactersItCannotHoldAsQuestionMarksAndSaysSo)
{
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET answer='café' WHERE qid=1000010")));
    const QString path = OutPath(QStringLiteral("lossy.csv"));
    EXPECT_EQ(QuestionCsvWriter(QuestionCsvWriter::kCommaFormat, db.handle).Write(ExportDatabase::kPlainSetId, {1000010}, path),
              QuestionCsvWriter::Result::WrittenWithLoss);
    EXPECT_TRUE(ReadFile(path).contains("caf?,"));

    // The same export through QuestionExport still succeeds. Its message is the path with the
    // success text, then a blank line, then each lost character paired with what was written.
    const QuestionExport::Outcome comma = QuestionExport::Export(db.handle, QuestionExport::Format::Comma,
                                                                 ExportDatabase::kPlainSetId, {1000010}, path);
    EXPECT_TRUE(comma.ok);
    EXPECT_TRUE(comma.message.startsWith(path + QStringLiteral(" に出力しました\n\n")));
    EXPECT_TRUE(comma.message.contains(QStringLiteral("「é」→「?」"))) << comma.message.toStdString();
    const QString tabPath = OutPath(QStringLiteral("lossless.xls"));
    const QuestionExport::Outcome tab = QuestionExport::Export(db.handle, QuestionExport::Format::Tab,
                                                               ExportDatabase::kPlainSetId, {1000010}, tabPath);
    // A lossless export gets the success line alone, with nothing after it.
    EXPECT_EQ(tab.message, tabPath + QStringLiteral(" に出力しました"));
}

// The comma and text exports each fail with their own message, and the folder is left as it was.
TEST_F(QuestionCsvWriterTest, APathThatCannotBeWrittenFailsWithTheFormatsMessage)
{
    // A folder stands where the file would go: nothing can replace it.
    const QString path = OutPath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(path));
    const QuestionExport::Outcome csv = QuestionExport::Export(db.handle, QuestionExport::Format::Comma,
                                                               ExportDatabase::kSetId, ExportDatabase::SetQids(), path);
    EXPECT_FALSE(csv.ok);
    EXPECT_EQ(csv.message, QStringLiteral("CSV 形式で出力できませんでした"));
    const QuestionExport::Outcome text = QuestionExport::Export(db.handle, QuestionExport::Format::Text,
                                                                ExportDatabase::kSetId, ExportDatabase::SetQids(), path);
    EXPECT_FALSE(text.ok);
    EXPECT_EQ(text.message, QStringLiteral("作成できませんでした"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(QuestionCsvWriterTest, ListingFileIsUtf16WithLineFeeds)
{
    // The question starts with "%no", and the listing must still match the fixture byte for byte.
    ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET question='%no 犬' WHERE qid=1000010")));
    const QString path = OutPath(QStringLiteral("list.txt"));
    EXPECT_TRUE(QuestionExport::Export(db.handle, QuestionExport::Format::Text, ExportDatabase::kPlainSetId,
                                       {1000010, 1000000}, path).ok);
    EXPECT_EQ(ReadFile(path), ExportDatabase::FixtureBytes("listing.txt"));
}

// Only the file name's suffix is replaced; dots in directory names such as v1.2 stay, and a name
// without a suffix gets one. An empty path falls back to the given folder and the set name, with
// "/" and ":" replaced by the fullwidth "／" and "："; FormatOfPath ignores case and treats any
// unknown suffix as Text.
TEST(QuestionExportPath, ReplacesOnlyTheFileNamesSuffix)
{
    using F = QuestionExport::Format;
    struct Case
    {
        QString path;
        F format;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("/out/set.txt"), F::Comma, QStringLiteral("/out/set.csv")},
        {QStringLiteral("/out/set"), F::Comma, QStringLiteral("/out/set.csv")},
        {QStringLiteral("/home/u/v1.2/set"), F::Tab, QStringLiteral("/home/u/v1.2/set.xls")},
        {QStringLiteral("/out/a.b.csv"), F::Text, QStringLiteral("/out/a.b.txt")},
        {QString(), F::Tab, QStringLiteral("/desk/a／b：c.xls")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuestionExport::DeriveOutputPath(c.path, c.format, QStringLiteral("a/b:c"), QStringLiteral("/desk")),
                  c.expected);
    EXPECT_EQ(QuestionExport::FormatOfPath(QStringLiteral("/x/A.CSV")), F::Comma);
    EXPECT_EQ(QuestionExport::FormatOfPath(QStringLiteral("/x/a.xls")), F::Tab);
    EXPECT_EQ(QuestionExport::FormatOfPath(QStringLiteral("/x/a.doc")), F::Text);
}

// Writes set 20, reads the file back as a new set, writes that: the two files are equal,
// so every field that travels came back.
TEST_F(QuestionCsvWriterTest, WhatIsWrittenReadsBackInBothForms)
{
    // Both forms are written to a ".csv" name, and the importer reads the tab form back from it
    // all the same.
    for (int format : {QuestionCsvWriter::kCommaFormat, QuestionCsvWriter::kTabFormat}) {
        const QuestionCsvWriter writer(format, db.handle);
        const QString first = OutPath(QStringLiteral("first-%1.csv").arg(format));
        ASSERT_EQ(writer.Write(ExportDatabase::kSetId, ExportDatabase::SetQids(), first), QuestionCsvWriter::Result::Written);

        CsvImporter importer(db.handle);
        // Run returns the new set's id, which must be above zero; on failure GetError explains
        // why.
        const int sid = importer.Run(first, ExportDatabase::kFolderId);
        ASSERT_GT(sid, 0) << importer.GetError().toStdString();
        std::vector<int> qids;
        ASSERT_TRUE(zdb3::GetSectionQuestionIds(db.handle, qids, sid));
        ASSERT_EQ(qids.size(), 4u);

        const QString second = OutPath(QStringLiteral("second-%1.csv").arg(format));
        ASSERT_EQ(writer.Write(sid, qids, second), QuestionCsvWriter::Result::Written);
        // The re-export must equal the first file byte for byte, the header from the imported
        // set's info included.
        EXPECT_EQ(ReadFile(second), ReadFile(first)) << format;

        zdb3::Section section = zdb3::LoadSection(db.handle, sid);
        EXPECT_EQ(section.GetInfo().GetName(), QStringLiteral("書き出し"));
        EXPECT_EQ(section.GetInfo().GetAuthor(), QStringLiteral("山田"));
        // The three description lines come back joined by CR LF.
        EXPECT_EQ(section.GetInfo().GetDescription(), QStringLiteral("一行目\r\n二行目\r\n三行目"));
        EXPECT_EQ(zdb3::GetElementType(db.handle, sid), zdb3::kEditorSectionType);
        const zdb3::Question apple = zdb3::LoadQuestion(db.handle, qids[0]);
        EXPECT_EQ(apple.GetWavFileName(), QStringLiteral("./sub/apple.wav"));
        EXPECT_EQ(apple.GetExt2(), QStringLiteral("voice/q.wav"));
        EXPECT_EQ(apple.GetExt1(), QStringLiteral("http://example.invalid/apple"));
        const zdb3::Question breaks = zdb3::LoadQuestion(db.handle, qids[3]);
        EXPECT_EQ(breaks.GetQuestion(0), QStringLiteral("line\nbreak"));
        EXPECT_EQ(breaks.GetHint(0), QStringLiteral("cr\rhint"));
        // Ten description columns, three lines: no empty lines are added at the end.
        EXPECT_EQ(breaks.GetDescriptionList(),
                  (std::vector<QString>{QStringLiteral("first"), QString(), QStringLiteral("third")}));
    }
}

// Every one of the 38 columns holds its own text; after the comma form and the import each
// comes back in its own place, as it was.
TEST_F(QuestionCsvWriterTest, EveryFieldComesBackFromTheCommaForm)
{
    // Each text mixes fullwidth signs, halfwidth kana, a comma and quotes, so the comma form must
    // quote the field and convert its characters. Five answers, ten questions, ten hints and ten
    // descriptions, plus the sound file, Ext2 and Ext1, make the 38 columns.
    auto texts = [](const char *prefix, int count) {
        std::vector<QString> items;
        for (int i = 1; i <= count; ++i)
            items.push_back(QStringLiteral("%1%2 日本語「～－」ｶﾅ, \"引用\"").arg(QLatin1String(prefix)).arg(i));
        return items;
    };
    zdb3::Question question = zdb3::LoadQuestion(db.handle, 1000010);
    question.SetAnswerList(texts("a", 5));
    question.SetQuestionList(texts("q", 10));
    question.SetHintList(texts("h", 10));
    question.SetDescriptionList(texts("d", 10));
    question.SetWavFileName(QStringLiteral("./音/犬.wav"));
    question.SetExt2(QStringLiteral("声/犬.wav"));
    question.SetExt1(QStringLiteral("http://example.invalid/犬"));
    // The question is saved before the export, so the writer reads these values from the database.
    ASSERT_TRUE(question.Save());

    const QString path = OutPath(QStringLiteral("every.csv"));
    ASSERT_EQ(QuestionCsvWriter(QuestionCsvWriter::kCommaFormat, db.handle).Write(ExportDatabase::kPlainSetId, {1000010}, path),
              QuestionCsvWriter::Result::Written);
    CsvImporter importer(db.handle);
    const int sid = importer.Run(path, ExportDatabase::kFolderId);
    ASSERT_GT(sid, 0) << importer.GetError().toStdString();
    std::vector<int> qids;
    ASSERT_TRUE(zdb3::GetSectionQuestionIds(db.handle, qids, sid));
    ASSERT_EQ(qids.size(), 1u);
    const zdb3::Question back = zdb3::LoadQuestion(db.handle, qids[0]);
    EXPECT_EQ(back.GetAnswerList(), texts("a", 5));
    EXPECT_EQ(back.GetQuestionList(), texts("q", 10));
    EXPECT_EQ(back.GetHintList(), texts("h", 10));
    EXPECT_EQ(back.GetDescriptionList(), texts("d", 10));
    EXPECT_EQ(back.GetWavFileName(), QStringLiteral("./音/犬.wav"));
    EXPECT_EQ(back.GetExt2(), QStringLiteral("声/犬.wav"));
    EXPECT_EQ(back.GetExt1(), QStringLiteral("http://example.invalid/犬"));
}

// Characters the code page writes as the bytes of a look-alike do not come back as they
// were: the export says so, naming what the reader gets, and the reader gets just that.
TEST_F(QuestionCsvWriterTest, LookAlikesOfTheCommaFormAreNamedAsWhatTheyReadBackAs)
{
    // Each written character comes back from the comma form as a different character. The export
    // message must name the one the reader gets, and the import must give exactly that.
    const struct
    {
        QString written;
        QString readBack;
    } cases[] = {
        {QStringLiteral("〜"), QStringLiteral("～")}, {QStringLiteral("−"), QStringLiteral("－")},
        {QStringLiteral("—"), QStringLiteral("―")}, {QStringLiteral("‖"), QStringLiteral("∥")},
        {QStringLiteral("¢"), QStringLiteral("￠")}, {QStringLiteral("£"), QStringLiteral("￡")},
        {QStringLiteral("¬"), QStringLiteral("￢")}, {QStringLiteral("¥"), QStringLiteral("\\")},
        {QStringLiteral("‾"), QStringLiteral("~")},
    };
    for (const auto &c : cases) {
        // The answer is passed as a bound parameter, so any character can be stored.
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("UPDATE question SET answer=?1 WHERE qid=1000010"), {c.written}));
        // Every round overwrites the same file and imports it as a new set, whose only qid is
        // checked.
        const QString path = OutPath(QStringLiteral("look-alike.csv"));
        const QuestionExport::Outcome outcome = QuestionExport::Export(db.handle, QuestionExport::Format::Comma,
                                                                       ExportDatabase::kPlainSetId, {1000010}, path);
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("「%1」→「%2」").arg(c.written, c.readBack)))
            << outcome.message.toStdString();

        CsvImporter importer(db.handle);
        const int sid = importer.Run(path, ExportDatabase::kFolderId);
        ASSERT_GT(sid, 0) << importer.GetError().toStdString();
        std::vector<int> qids;
        ASSERT_TRUE(zdb3::GetSectionQuestionIds(db.handle, qids, sid));
        ASSERT_EQ(qids.size(), 1u);
        EXPECT_EQ(zdb3::LoadQuestion(db.handle, qids[0]).GetAnswer(0), c.readBack);
    }
}

} // namespace
