/*
 * Tests the CSV import path from raw bytes to stored questions. SplitCsvLine and CsvLines split
 * fields and records, BuildCsvColumnMap turns column names into slots, and CsvImporter::Run ties
 * these together to add one set of questions to a fresh ExportDatabase. Run returns the new set
 * id, or -1 with GetError giving the reason and a [line,column] place counted from zero. The
 * failure tests compare a Dump taken before and after the call, so a failed import must leave no
 * partial writes. The last test keeps ReadCsvRow, which the importer uses, in step with
 * ApplyCsvRow on an empty question.
 */
#include "tests/support/ExportDatabase.h"
#include "tools/CsvColumnMap.h"
#include "tools/CsvImporter.h"
#include "tools/CsvLines.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionRow.h"
#include "db/zdb3/RowLoading.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <gtest/gtest.h>

#include <limits>

namespace {

const QString kHeader = QStringLiteral("zelcsvfile,100\r\n名前,作者,筆者\r\n説明\r\n");

TEST(SplitCsvLine, FollowsTheQuotingRules)
{
    struct Case
    {
        QString line;
        QStringList fields;
    };
    // An empty line still gives one empty field, and commas and tabs both separate fields. Text
    // after a closing quote is dropped. A quote that never closes takes the rest of the line, and
    // a quote inside an unquoted field stays as it is. Spaces around fields are kept.
    const Case cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("a,b\tc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a,,"), {QStringLiteral("a"), QString(), QString()}},
        {QStringLiteral("\"a,b\",c"), {QStringLiteral("a,b"), QStringLiteral("c")}},
        {QStringLiteral("\"x\"\"y\"\"z\""), {QStringLiteral("x\"y\"z")}},
        {QStringLiteral("\"a\"junk,b"), {QStringLiteral("a"), QStringLiteral("b")}}, // after the quote: dropped
        {QStringLiteral("a,\"b\""), {QStringLiteral("a"), QStringLiteral("b")}},     // no field after it
        {QStringLiteral("\"open,rest"), {QStringLiteral("open,rest")}},              // never closed
        {QStringLiteral(" sp , x\"y"), {QStringLiteral(" sp "), QStringLiteral(" x\"y")}},
        {QStringLiteral("\"two\nlines\",z"), {QStringLiteral("two\nlines"), QStringLiteral("z")}},
    };
    for (const Case &c : cases) {
        QStringList fields;
        SplitCsvLine(c.line, fields);
        EXPECT_EQ(fields, c.fields) << c.line.toStdString();
    }
}

TEST(CsvLines, KeepsQuotedLineBreaksButNotAStrayQuote)
{
    CsvLines lines;
    // A quoted CRLF stays inside its record, while a lone LF also ends a line. The stray quote
    // before "stray" never closes, yet its CRLF still ends the line, so e becomes a fifth line
    // instead of joining it.
    lines.LoadBytes(QByteArray("a,\"b\r\nc\"\r\n\r\nd\n\"stray\r\ne\r\n"));
    ASSERT_EQ(lines.Count(), 5);
    EXPECT_EQ(lines.Line(0), QStringLiteral("a,\"b\r\nc\""));
    EXPECT_EQ(lines.Line(1), QString());
    EXPECT_EQ(lines.Line(2), QStringLiteral("d"));
    EXPECT_EQ(lines.Line(3), QStringLiteral("\"stray"));
    EXPECT_EQ(lines.Line(4), QStringLiteral("e"));
}

class CsvImporterTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.IsReady()); }

    QString WriteFile(const QByteArray &bytes)
    {
        // The counter gives every write its own name (in1.csv, in2.csv, …), so runs within one
        // test never read an earlier file.
        const QString path = db.dir.filePath(QStringLiteral("in%1.csv").arg(++files_));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Imports text written as UTF-8 into folder 英語; the new set's questions in qids.
    int Import(const QString &text, std::vector<int> &qids)
    {
        CsvImporter importer(db.handle);
        // The error text is copied out before the importer goes out of scope. Question ids are
        // only fetched when a set was made.
        const int sid = importer.Run(WriteFile(text.toUtf8()), ExportDatabase::kFolderId);
        error = importer.GetError();
        if (sid > 0)
            zdb3::GetSectionQuestionIds(db.handle, qids, sid);
        return sid;
    }

    ExportDatabase db;
    QString error;
    int files_ = 0;
};

TEST_F(CsvImporterTest, EachFailureSaysWhyAndLeavesTheDatabaseUnchanged)
{
    struct Case
    {
        const char *trigger; // SQL that makes a write fail, or nullptr
        int folder;
        QString text;
        QString error;
    };
    const Case cases[] = {
        {nullptr, 10, kHeader + QStringLiteral("a1\r\n"), QStringLiteral("ヘッダーが見つかりませんでした。")},
        {nullptr, 10, QStringLiteral("zelcsv,100\r\nn\r\n\r\na1\r\ndog\r\n"), QStringLiteral("ID が存在しません。[0,0]\r\nzelcsv")},
        {nullptr, 10, QStringLiteral("zelcsvfile,101\r\nn\r\n\r\na1\r\ndog\r\n"), QStringLiteral("バージョンが不正です。[0,1]")},
        {nullptr, 10, QStringLiteral("zelcsvfile,100\r\n,作者\r\n\r\na1\r\ndog\r\n"), QStringLiteral("問題集名が見つかりません。[1,0]")},
        {nullptr, 999, kHeader + QStringLiteral("a1\r\ndog\r\n"), QStringLiteral("問題集の追加に失敗しました")},
        {"CREATE TRIGGER t BEFORE UPDATE ON element_info BEGIN SELECT RAISE(ABORT, 'no'); END", 10,
         kHeader + QStringLiteral("a1\r\ndog\r\n"), QStringLiteral("属性の保存に失敗しました")},
        {"CREATE TRIGGER t BEFORE INSERT ON question WHEN new.answer = 'cat' BEGIN SELECT RAISE(ABORT, 'no'); END", 10,
         kHeader + QStringLiteral("a1\r\ndog\r\ncat\r\n"), QStringLiteral("問題の追加に失敗しました。[5,0]")},
        {nullptr, 10, kHeader + QStringLiteral("a1,q1\r\ndog,") + QString(16 * 1024 * 1024 + 1, u'x') + QStringLiteral("\r\n"),
         zdb3::ValueSizeLimitText() + QStringLiteral("。[4,1]")},
        {nullptr, 10, QStringLiteral("zelcsvfile,100\r\nn\r\n") + QString(16 * 1024 * 1024 + 1, u'x')
             + QStringLiteral("\r\na1\r\ndog\r\n"),
         zdb3::ValueSizeLimitText() + QStringLiteral("。[2,0]")},
    };
    for (const Case &c : cases) {
        if (c.trigger) {
            // The trigger is created before the before-dump, so only the importer's changes can
            // differ. It is dropped afterward so the next case starts without it.
            ASSERT_TRUE(ExecuteSql(db.handle, QString::fromLatin1(c.trigger)));
        }
        const QString before = db.Dump();
        CsvImporter importer(db.handle);
        EXPECT_EQ(importer.Run(WriteFile(c.text.toUtf8()), c.folder), -1);
        EXPECT_EQ(importer.GetError(), c.error);
        EXPECT_EQ(db.Dump(), before) << c.error.toStdString();
        if (c.trigger) {
            ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DROP TRIGGER t")));
        }
    }
    CsvImporter importer(db.handle);
    // A file that cannot be opened fails with no error text at all.
    EXPECT_EQ(importer.Run(db.dir.filePath(QStringLiteral("missing.csv")), 10), -1);
    EXPECT_TRUE(importer.GetError().isEmpty());
}

// New questions take the qids after the largest, up to the last an int holds; a file with
// more questions than qids are left is refused whole, naming its first line without one.
TEST_F(CsvImporterTest, QidsUpToTheLastAreGivenAndAFileNeedingMoreIsRefused)
{
    // kLast is 2147483647, the last qid an int can hold.
    constexpr int kLast = std::numeric_limits<int>::max();
    const struct
    {
        int largest;
        QString lines;
        std::vector<int> qids; // empty: refused
        QString error;
    } cases[] = {
        {kLast - 2, QStringLiteral("dog\r\ncat\r\n"), {kLast - 1, kLast}, QString()},
        {kLast - 1, QStringLiteral("dog\r\n"), {kLast}, QString()},
        {kLast - 1, QStringLiteral("dog\r\ncat\r\n"), {}, QStringLiteral("問題番号が上限を超えます。問題番号は 2147483647 までです。[5,0]")},
        {kLast, QStringLiteral("dog\r\n"), {}, QStringLiteral("問題番号が上限を超えます。問題番号は 2147483647 までです。[4,0]")},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("INSERT INTO question (qid) VALUES(?)"), {c.largest}));
        const QString before = db.Dump();
        std::vector<int> qids;
        const int sid = Import(kHeader + QStringLiteral("a1\r\n") + c.lines, qids);
        EXPECT_EQ(error, c.error) << c.largest;
        if (c.qids.empty()) {
            EXPECT_EQ(sid, -1);
            EXPECT_EQ(db.Dump(), before) << c.largest;
        } else {
            EXPECT_EQ(qids, c.qids) << c.largest;
            // Cleanup deletes the set, the questions above the seed and then the seed itself. This
            // keeps the next case's seed as the largest qid.
            ASSERT_TRUE(zdb3::DeleteElementWhole(db.handle, sid));
            ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DELETE FROM question WHERE qid > ?"), {c.largest}));
        }
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DELETE FROM question WHERE qid = ?"), {c.largest}));
    }
}

TEST_F(CsvImporterTest, BuildsTheSetFromTheHeaderAndOneQuestionPerLine)
{
    std::vector<int> qids;
    // There is no version after zelcsvfile, and the column x is ignored. The description fields
    // "一,,三,," become "一\r\n\r\n三": they are joined by CRLF and the trailing empty fields are
    // dropped. In the first question line, a1 and a3 are empty, q1 is 犬 and a2 is dog. The blank
    // line still adds an empty question, and the quoted "a,b" stays one answer.
    const int sid = Import(QStringLiteral("zelcsvfile\r\n英語,作者\r\n一,,三,,\r\n"
                                          "x,a1,q1,a2,a3,d1,d2,p1,avoicefile,url\r\n"
                                          "1,,犬,dog,,d,,p,w.wav,u\r\n"
                                          "\r\n"
                                          "2,\"a,b\",c\r\n"),
                           qids);
    ASSERT_GT(sid, 0) << error.toStdString();
    zdb3::Section section = zdb3::LoadSection(db.handle, sid);
    // The name is taken as it is, though a set 英語 would stand beside it.
    EXPECT_EQ(section.GetInfo().GetName(), QStringLiteral("英語"));
    EXPECT_EQ(section.GetInfo().GetAuthor(), QStringLiteral("作者"));
    EXPECT_EQ(section.GetInfo().GetWriter(), QString());
    EXPECT_EQ(section.GetInfo().GetDescription(), QStringLiteral("一\r\n\r\n三"));
    ASSERT_EQ(qids.size(), 3u);
    EXPECT_GE(qids[0], zdb3::kFirstQuestionId);

    const zdb3::Question dog = zdb3::LoadQuestion(db.handle, qids[0]);
    EXPECT_EQ(dog.GetAnswerList(), std::vector<QString>{QStringLiteral("dog")}); // empty answers removed
    EXPECT_EQ(dog.GetQuestionList(), std::vector<QString>{QStringLiteral("犬")});
    EXPECT_EQ(dog.GetDescriptionList(), std::vector<QString>{QStringLiteral("d")});
    EXPECT_EQ(dog.GetPronounceList(), std::vector<QString>{QStringLiteral("p")});
    EXPECT_EQ(dog.GetWavFileName(), QStringLiteral("w.wav"));
    EXPECT_EQ(dog.GetExt1(), QStringLiteral("u"));
    EXPECT_TRUE(zdb3::LoadQuestion(db.handle, qids[1]).IsEmpty()); // the empty line
    EXPECT_EQ(zdb3::LoadQuestion(db.handle, qids[2]).GetAnswer(0), QStringLiteral("a,b"));
    EXPECT_EQ(zdb3::LoadQuestion(db.handle, qids[2]).GetQuestion(0), QStringLiteral("c"));
    // Questions get consecutive qids in file order, the empty one included.
    EXPECT_EQ(qids[1], qids[0] + 1);
}

TEST_F(CsvImporterTest, ReadsEachEncodingAFileMayCome)
{
    const QString text = QStringLiteral("zelcsvfile,100\r\n集\r\n\r\na1,q1\r\ndog,犬\r\n");
    QString tabbed = text;
    tabbed.replace(u',', u'\t').replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The same set arrives as CP932, as UTF-8 without a BOM, and as UTF-16 with an FF FE byte
    // order mark, using tabs and LF endings. Each must yield the name 集 and the question 犬.
    const QByteArray forms[] = {
        TextCodec::EncodeCp932(text),
        text.toUtf8(),
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(tabbed.utf16()), tabbed.size() * 2),
    };
    for (const QByteArray &bytes : forms) {
        CsvImporter importer(db.handle);
        const int sid = importer.Run(WriteFile(bytes), ExportDatabase::kFolderId);
        ASSERT_GT(sid, 0);
        std::vector<int> qids;
        zdb3::GetSectionQuestionIds(db.handle, qids, sid);
        ASSERT_EQ(qids.size(), 1u);
        EXPECT_EQ(zdb3::LoadQuestion(db.handle, qids[0]).GetQuestion(0), QStringLiteral("犬"));
        EXPECT_EQ(zdb3::LoadElementInfo(db.handle, sid).GetName(), QStringLiteral("集"));
    }
}

TEST(CsvColumnMap, MapsKnownNamesAndIgnoresOthers)
{
    std::vector<int> map;
    BuildCsvColumnMap({QStringLiteral("a1"), QStringLiteral("q10"), QStringLiteral("h1"), QStringLiteral("d10"),
                       QStringLiteral("p5"), QStringLiteral("wavfile"), QStringLiteral("qvoicefile"),
                       QStringLiteral("url"), QStringLiteral("A1"), QStringLiteral("a6")},
                      map);
    // Worked slots: a1→0, q10→14, h1→15, d10→34, p5→39, wavfile→40, qvoicefile→41 and url→42.
    // Names are matched case-sensitively, so A1 maps to -1, and a6 also maps to -1.
    EXPECT_EQ(map, (std::vector<int>{0, 14, 15, 34, 39, 40, 41, 42, -1, -1}));
}

// The importer reads rows straight into column texts; they must be what the editor's
// paste makes of the same row in an empty question.
TEST(CsvColumnMap, RowTextsAreWhatAnEmptyQuestionGetsFromTheRow)
{
    std::vector<int> map;
    BuildCsvColumnMap({QStringLiteral("q2"), QStringLiteral("a1"), QStringLiteral("x"), QStringLiteral("a3"),
                       QStringLiteral("d1"), QStringLiteral("d3"), QStringLiteral("h1"), QStringLiteral("a1"),
                       QStringLiteral("p2"), QStringLiteral("avoicefile"), QStringLiteral("qvoicefile"),
                       QStringLiteral("url"), QStringLiteral("d10")},
                      map);
    // The rows cover a full row with a repeated a1 and an ignored column, a row shorter than the
    // names, a single empty field, and a row longer than the names.
    const QStringList rows[] = {
        {QStringLiteral("問"), QStringLiteral("first"), QStringLiteral("ignored"), QStringLiteral("three"),
         QString(), QStringLiteral("d3"), QStringLiteral("h"), QStringLiteral("later a1"), QStringLiteral("p"),
         QStringLiteral("w.wav"), QStringLiteral("v.wav"), QStringLiteral("u"), QString()},
        {QString(), QStringLiteral("a"), QString(), QString(), QStringLiteral("d1")}, // shorter than the names
        {QString()},
        {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
         QString(), QString(), QString(), QStringLiteral("last"), QStringLiteral("beyond the names")},
    };
    for (const QStringList &row : rows) {
        zdb3::Question question;
        ApplyCsvRow(row, map, question);
        // ReadCsvRow takes views into the row's strings instead of the QStringList itself.
        std::vector<QStringView> fields(row.begin(), row.end());
        zdb3::QuestionRow texts;
        ReadCsvRow(fields, map, texts);
        // The column texts hold each list joined by CRLF, so the question's lists are joined the
        // same way before comparing.
        auto joined = [](const std::vector<QString> &items) { return QStringList(items.begin(), items.end()).join(QLatin1String("\r\n")); };
        EXPECT_EQ(texts.question, joined(question.GetQuestionList()));
        EXPECT_EQ(texts.answer, joined(question.GetAnswerList()));
        EXPECT_EQ(texts.hint, joined(question.GetHintList()));
        EXPECT_EQ(texts.description, joined(question.GetDescriptionList()));
        EXPECT_EQ(texts.pronounce, joined(question.GetPronounceList()));
        EXPECT_EQ(texts.wavFileName, question.GetWavFileName());
        EXPECT_EQ(texts.ext1, question.GetExt1());
        EXPECT_EQ(texts.ext2, question.GetExt2());
    }
}

} // namespace
