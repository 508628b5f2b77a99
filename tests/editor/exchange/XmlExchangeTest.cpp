/*
 * Tests the zel-db XML exchange format from end to end. CDbXmlWriter writes an element of a test
 * database to a file, and CDbXmlImporter reads a file into a folder. The helpers below build
 * documents by hand so that the line in each expected error can be counted. Every export goes to
 * one path and every hand-made document to another, so each call replaces the file written by the
 * call before it. A refused or cancelled import is checked against a dump taken before it, so it
 * must leave every table as it was.
 */
#include "editor/exchange/CDbXmlImporter.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "editor/exchange/XmlText.h"
#include "tests/support/ExchangeDatabase.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"

#include <QProcess>
#include <QStandardPaths>

#include <limits>

namespace {

// The folder 英語 (10) holding the set 単語 (20) with question 12 (a hand-given id that
// travels) and question 1000000 (one the system gave, which does not).
class XmlExchangeTest : public ::testing::Test
{
protected:
    // Element 10 is a folder in the root and element 20 a set inside it. The folder's description
    // holds a CRLF, and question 12's answer holds both markup characters and a CRLF, so escaping
    // and line ends are exercised on their way out and back in.
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        db.AddElement(10, 0, QStringLiteral("英語"), 0, QStringLiteral("一行目\r\n二行目"), 100, 200);
        db.AddElement(20, 1, QStringLiteral("単語"), 10, QString(), 300, 400);
        db.AddQuestion(20, 12, QStringLiteral("犬"), QStringLiteral("a<b & c\r\ndog"), 3);
        db.AddQuestion(20, 1000000, QStringLiteral("猫"), QStringLiteral("cat"));
    }

    // Every call writes to the same out.zeldb7x, so a test must read the file before it exports
    // again. A failed write is reported but the path is still returned.
    QString Export(int eid)
    {
        const QString path = db.FilePath(QStringLiteral("out.zeldb7x"));
        EXPECT_TRUE(CDbXmlWriter(db.handle).Write(eid, path));
        return path;
    }

    // Imports the document into folder fid; the importer's error text, empty on success.
    QString Import(const QByteArray &document, int fid = 0, std::vector<int> *created = nullptr)
    {
        const QString path = db.WriteFile(QStringLiteral("in.zeldb7x"), document);
        CDbXmlImporter importer(db.handle, fid);
        const bool ok = importer.ImportFile(path);
        // The importer must report success exactly when its error text is empty; every test that
        // goes through this helper checks that.
        EXPECT_EQ(ok, importer.ErrorText().isEmpty());
        if (created)
            *created = importer.CreatedIds();
        return importer.ErrorText();
    }

    ExchangeDatabase db;
};

// The fields of one problem other than qid, one to a line. A problem built from them spans 13
// lines: its opening tag, these 11 and its closing tag. That count fixes the line numbers expected
// in the qid test.
const char kProblemValues[] = "  <question>x</question>\n  <answer>y</answer>\n  <hint></hint>\n"
                              "  <description></description>\n  <wavfilename></wavfilename>\n  <url></url>\n"
                              "  <qvoicefilename></qvoicefilename>\n  <pronounce></pronounce>\n  <mode>1</mode>\n"
                              "  <ctime>0</ctime>\n  <utime>0</utime>\n";

// Ends with a newline, so each element-info closes its line; the line numbers in the expected
// errors count on this.
QByteArray ElementInfo(const char *name)
{
    return QByteArray("<element-info><name>") + name
        + "</name><author></author><writer></writer><description></description><ctime>0</ctime><utime>0</utime>"
          "</element-info>\n";
}

// A document holding one set named name with the problems given.
QByteArray SetDocument(const char *name, const QByteArray &problems)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zel-db><version>1.0</version>\n<section>")
        + ElementInfo(name) + problems + "</section></zel-db>\n";
}

// A document of count folders each inside the one before, the innermost holding inner.
QByteArray NestedFolders(int count, const QByteArray &inner)
{
    // Each folder opens on the line after the one before it, because every folder's element-info
    // ends with a newline; folder k stands on line k + 1.
    QByteArray document("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zel-db><version>1.0</version>\n");
    for (int i = 0; i < count; ++i)
        document += "<folder>" + ElementInfo("f");
    return document + inner + QByteArray("</folder>").repeated(count) + "</zel-db>\n";
}

TEST(EscapeXmlText, EscapesAmpersandFirstAndKeepsQuotes)
{
    // The ampersand is escaped first, so the input's "&lt;" becomes "&amp;lt;" and its ampersand
    // is escaped only once. Both kinds of quote stay as they are.
    EXPECT_EQ(EscapeXmlText(QStringLiteral("a<b & c>\"'&lt;")), QStringLiteral("a&lt;b &amp; c&gt;\"'&amp;lt;"));
    // An XML reader turns a lone CR into LF, so a lone CR is written as a character reference. A
    // CRLF pair is left as it is.
    EXPECT_EQ(EscapeXmlText(QStringLiteral("a\r\nb\rc\r")), QStringLiteral("a\r\nb&#13;c&#13;"));
    // On import a lone LF becomes CRLF, so values that were stored with CRLF read back exactly as
    // they were.
    EXPECT_EQ(ToStoredLineEnds(QStringLiteral("a\nb\r\nc")), QStringLiteral("a\r\nb\r\nc"));
}

TEST_F(XmlExchangeTest, WritesTheFolderByteForByte)
{
    // The expected file also fixes the indentation, the CRLF inside values and the escaping.
    // Question 12 carries its qid and question 1000000 carries none.
    const QByteArray expected = QByteArray(R"(<?xml version="1.0" encoding="UTF-8" ?>
<!DOCTYPE zel-db SYSTEM "zel-db.dtd">
<zel-db>
 <version>1.0</version>
 <folder>
  <element-info>
   <name>英語</name>
   <author>作者</author>
   <writer>筆者</writer>
   <description>一行目)") + "\r\n" + R"(二行目</description>
   <ctime>100</ctime>
   <utime>200</utime>
  </element-info>
  <section>
   <element-info>
    <name>単語</name>
    <author>作者</author>
    <writer>筆者</writer>
    <description></description>
    <ctime>300</ctime>
    <utime>400</utime>
   </element-info>
   <problem>
   <qid>12</qid>
    <question>犬</question>
    <answer>a&lt;b &amp; c)" + "\r\n" + R"(dog</answer>
    <hint></hint>
    <description></description>
    <wavfilename></wavfilename>
    <url></url>
    <qvoicefilename></qvoicefilename>
    <pronounce></pronounce>
    <mode>3</mode>
    <ctime>10</ctime>
    <utime>20</utime>
   </problem>
   <problem>
    <question>猫</question>
    <answer>cat</answer>
    <hint></hint>
    <description></description>
    <wavfilename></wavfilename>
    <url></url>
    <qvoicefilename></qvoicefilename>
    <pronounce></pronounce>
    <mode>65535</mode>
    <ctime>10</ctime>
    <utime>20</utime>
   </problem>
  </section>
 </folder>
</zel-db>
)";
    EXPECT_EQ(ExchangeDatabase::ReadFile(Export(10)), expected);
}

TEST_F(XmlExchangeTest, TheWrittenFileIsValidAgainstTheShippedDocumentType)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The test is skipped, not failed, on machines without xmllint.
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    const QString dtd = qEnvironmentVariable("ZEL_SHARE_DIR") + QStringLiteral("/data/zel-db.dtd");
    ASSERT_TRUE(QFile::exists(dtd)) << dtd.toStdString();
    // The root, the folder and the set are each exported and validated against the document type.
    for (int eid : {0, 10, 20}) {
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), dtd, Export(eid)});
        ASSERT_TRUE(lint.waitForFinished());
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }
}

TEST_F(XmlExchangeTest, RoundTripIntoAnotherDatabaseKeepsTextsLineBreaksAndSmallIds)
{
    const QByteArray file = ExchangeDatabase::ReadFile(Export(10));
    ExchangeDatabase other;
    ASSERT_TRUE(other.IsReady());
    const QString path = other.WriteFile(QStringLiteral("in.zeldb7x"), file);
    CDbXmlImporter importer(other.handle, 0);
    ASSERT_TRUE(importer.ImportFile(path)) << importer.ErrorText().toStdString();
    // The created ids come top first: the folder, then the set.
    ASSERT_EQ(importer.CreatedIds().size(), 2u);
    const int folder = importer.CreatedIds()[0];
    const int set = importer.CreatedIds()[1];
    EXPECT_EQ(other.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {folder}), QStringLiteral("英語"));
    EXPECT_EQ(other.Text(QStringLiteral("SELECT description FROM element_info WHERE eid=?"), {folder}),
              QStringLiteral("一行目\r\n二行目"));
    EXPECT_EQ(other.Int(QStringLiteral("SELECT ctime FROM element_info WHERE eid=?"), {folder}), 100);
    EXPECT_EQ(other.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {set}), folder);
    // qid 12 keeps its value in a database where it is free. The question written without a qid
    // also ends up as 1000000 there, so writing the folder again can match the file byte for byte.
    EXPECT_EQ(other.Text(QStringLiteral("SELECT group_concat(qid) FROM section WHERE sid=?"), {set}),
              QStringLiteral("12,1000000"));
    EXPECT_EQ(other.Text(QStringLiteral("SELECT answer FROM question WHERE qid=12")), QStringLiteral("a<b & c\r\ndog"));
    EXPECT_EQ(other.Int(QStringLiteral("SELECT mode FROM question WHERE qid=12")), 3);
    // Written again, the imported folder gives the same file.
    EXPECT_EQ(ExchangeDatabase::ReadFile([&] {
                  const QString again = other.FilePath(QStringLiteral("again.zeldb7x"));
                  EXPECT_TRUE(CDbXmlWriter(other.handle).Write(folder, again));
                  return again;
              }()),
              file);
}

TEST_F(XmlExchangeTest, ATakenQidNeverOverwritesTheQuestionThere)
{
    std::vector<int> created;
    // Set 20 is imported back into its own folder, where qid 12 is already taken.
    ASSERT_EQ(Import(ExchangeDatabase::ReadFile(Export(20)), 10, &created), QString());
    EXPECT_EQ(db.Text(QStringLiteral("SELECT answer FROM question WHERE qid=12")), QStringLiteral("a<b & c\r\ndog"));
    // The two questions of the fixture plus the copy's two; the copy takes new qids, so question
    // 12 is never overwritten.
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM question")), 4);
    EXPECT_EQ(db.Text(QStringLiteral("SELECT group_concat(qid) FROM section WHERE sid=?"), {created.at(0)}),
              QStringLiteral("1000001,1000002"));
    // The same name in the same folder gets the unique form.
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {created.at(0)}),
              QStringLiteral("単語 (1)"));
}

TEST_F(XmlExchangeTest, UnknownTagsAreSkippedWithAllTheyHold)
{
    // The extra element holds an answer and an empty problem of its own. Both must be skipped
    // along with the element itself, or the answer would become "evil" or a second question would
    // appear.
    const QByteArray problem = QByteArray("<problem>\n") + kProblemValues
        + "<extra><answer>evil</answer><problem/></extra><note>n</note></problem>\n";
    std::vector<int> created;
    ASSERT_EQ(Import(SetDocument("set", problem), 0, &created), QString());
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(db.Text(QStringLiteral("SELECT answer FROM question q JOIN section s ON s.qid=q.qid WHERE s.sid=?"),
                      {created[0]}),
              QStringLiteral("y"));
    EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM section WHERE sid=?"), {created[0]}), 1);
}

TEST_F(XmlExchangeTest, ABadFileLeavesTheDatabaseAsItWasAndSaysWhy)
{
    struct Case
    {
        const char *what;
        QByteArray document;
        QString error;
    };
    const QByteArray problem = QByteArray("<problem>\n") + kProblemValues + "</problem>\n";
    const QByteArray whole = SetDocument("set", problem);
    const Case cases[] = {
        {"empty file", QByteArray(), QStringLiteral("no element found at line 1")},
        {"cut mid-tag", whole.left(whole.indexOf("<answer>") + 4), QStringLiteral("unclosed token at line 6")},
        {"problem before element-info",
         "<zel-db><version>1.0</version>\n<section>\n" + problem + ElementInfo("s") + "</section></zel-db>",
         QStringLiteral("フォルダか問題集の情報 <element-info> より前に中身があります (3 行目)")},
        {"set without element-info", "<zel-db><version>1.0</version>\n<section></section></zel-db>",
         QStringLiteral("フォルダか問題集に情報 <element-info> がありません (2 行目)")},
        {"two element-infos", SetDocument("a", ElementInfo("b")),
         QStringLiteral("<element-info> が二つあります (4 行目)")},
        {"empty name", SetDocument("", problem), QStringLiteral("問題集名が空白です。入力してください。 (3 行目)")},
        {"nothing known", "<other><zel-db/></other>", QStringLiteral("文書の解析に失敗しました")},
        {"folders deeper than the limit", NestedFolders(zdb3::kMaxFolderDepth + 1, ""),
         zdb3::FolderDepthLimitText() + QStringLiteral(" (259 行目)")},
        {"unknown tags nested far deeper", SetDocument("s", QByteArray("<x>").repeated(100000)),
         zdb3::FolderDepthLimitText() + QStringLiteral(" (4 行目)")},
        {"a value over 16 MB",
         SetDocument("s", "<problem><answer>" + QByteArray(16 * 1024 * 1024 + 1, 'x') + "</answer></problem>"),
         zdb3::ValueSizeLimitText() + QStringLiteral(" (4 行目)")},
        {"an attribute over 16 MB", SetDocument("s", "<problem a=\"" + QByteArray(17 * 1024 * 1024, 'x') + "\"/>"),
         zdb3::ValueSizeLimitText() + QStringLiteral(" (4 行目)")},
    };
    // A single dump taken before all the cases: every case must leave the database as it was, so
    // the next case starts from the same state.
    const QString before = db.Dump();
    for (const Case &c : cases) {
        EXPECT_EQ(Import(c.document), c.error) << c.what;
        EXPECT_EQ(db.Dump(), before) << c.what;
    }
    // A path that was never written fails on opening, before any parsing starts.
    CDbXmlImporter missing(db.handle, 0);
    EXPECT_FALSE(missing.ImportFile(db.FilePath(QStringLiteral("none.zeldb7x"))));
    EXPECT_EQ(missing.ErrorText(), QStringLiteral("ファイルが開けませんでした"));
}

// New questions take the qids after the largest, up to the last an int holds; the file's
// question past it refuses the whole import.
TEST_F(XmlExchangeTest, QidsUpToTheLastAreGivenAndAFileNeedingMoreIsRefused)
{
    constexpr int kLast = std::numeric_limits<int>::max();
    const QByteArray problem = QByteArray("<problem>\n") + kProblemValues + "</problem>\n";
    const struct
    {
        int largest;
        int problems;
        QString error;
    } cases[] = {
        {kLast - 2, 2, QString()},
        {kLast - 1, 1, QString()},
        {kLast - 1, 2, QStringLiteral("問題番号が上限を超えます。問題番号は 2147483647 までです (29 行目)")},
        {kLast, 1, QStringLiteral("問題番号が上限を超えます。問題番号は 2147483647 までです (16 行目)")},
    };
    for (const auto &c : cases) {
        db.AddQuestion(20, c.largest, QStringLiteral("最後"), QStringLiteral("last"));
        const QString before = db.Dump();
        std::vector<int> created;
        EXPECT_EQ(Import(SetDocument("set", problem.repeated(c.problems)), 0, &created), c.error) << c.largest;
        if (c.error.isEmpty()) {
            ASSERT_EQ(created.size(), 1u);
            EXPECT_EQ(db.Int(QStringLiteral("SELECT max(qid) FROM section WHERE sid=?"), {created[0]}), kLast);
            EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM section WHERE sid=?"), {created[0]}), c.problems);
            // The created set is deleted and any question above largest is removed, so the next
            // case starts from the fixture's qids.
            ASSERT_TRUE(zdb3::DeleteElementWhole(db.handle, created[0]));
            ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DELETE FROM question WHERE qid > ?"), {c.largest}));
        } else {
            EXPECT_EQ(db.Dump(), before) << c.largest;
        }
        // The case's own largest question is removed as well, so that the next case's largest is
        // the maximum once more.
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DELETE FROM section WHERE qid = ?"), {c.largest}));
        ASSERT_TRUE(ExecuteSql(db.handle, QStringLiteral("DELETE FROM question WHERE qid = ?"), {c.largest}));
    }
}

TEST_F(XmlExchangeTest, TheDeepestNestingTakenImportsAndSetsOfOneNameAreNumbered)
{
    std::vector<int> created;
    // Two sets of one name are placed under kMaxFolderDepth - 1 nested folders, which puts the
    // sets at the deepest level an import takes.
    const QByteArray sets = "<section>" + ElementInfo("英語") + "</section><section>" + ElementInfo("英語") + "</section>";
    ASSERT_EQ(Import(NestedFolders(zdb3::kMaxFolderDepth - 1, sets), 0, &created), QString());
    // The created ids are the kMaxFolderDepth - 1 folders, then the two sets, which are the last
    // two ids.
    ASSERT_EQ(created.size(), size_t(zdb3::kMaxFolderDepth + 1));
    EXPECT_EQ(db.Text(QStringLiteral("SELECT group_concat(name, '|') FROM element_info WHERE eid IN (?, ?)"),
                      {created[created.size() - 2], created.back()}),
              QStringLiteral("英語|英語 (1)"));

    // Beside the folder 英語 already in the root.
    ASSERT_EQ(Import(SetDocument("英語", QByteArray()), 0, &created), QString());
    // A set named like the folder already in the root is numbered too, so names must differ
    // between folders and sets alike.
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {created.back()}),
              QStringLiteral("英語 (1)"));
}

// A chain deeper than an import takes is still written whole, its indentation held to a
// bound so that the file grows with the chain and not with its square; the file is then
// refused by the import, which leaves the database as it was.
TEST_F(XmlExchangeTest, ADeepChainIsWrittenLinearlyAndItsFileRefusedByTheImport)
{
    constexpr int kDepth = 2000;
    ASSERT_TRUE(BeginTransaction(db.handle));
    for (int i = 1; i <= kDepth; ++i)
        db.AddElement(1000 + i, 0, QStringLiteral("d%1").arg(i), i == 1 ? 0 : 999 + i);
    ASSERT_TRUE(CommitTransaction(db.handle));
    const QByteArray written = ExchangeDatabase::ReadFile(Export(1001));
    EXPECT_EQ(written.count("<folder>"), kDepth);
    EXPECT_EQ(written.count("</folder>"), kDepth);
    qsizetype widest = 0;
    for (const QByteArray &line : written.split('\n'))
        widest = qMax(widest, line.size() - line.trimmed().size());
    // The indentation stops growing past the depth an import takes, so the widest line is bounded
    // by that depth and not by the chain.
    EXPECT_EQ(widest, zdb3::kMaxFolderDepth + 8);

    const QString before = db.Dump();
    // The file written above is refused whole, and the error names the line where the depth limit
    // is first passed.
    EXPECT_EQ(Import(written), zdb3::FolderDepthLimitText() + QStringLiteral(" (2309 行目)"));
    EXPECT_EQ(db.Dump(), before);
}

// A slash in a name is stored as the full-width slash.
TEST_F(XmlExchangeTest, NamesGetTheFullWidthSlashAndACancelRollsBack)
{
    std::vector<int> created;
    ASSERT_EQ(Import(SetDocument("a/b", QByteArray()), 0, &created), QString());
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {created.at(0)}),
              QStringLiteral("a／b"));

    const QString before = db.Dump();
    const QString path = db.WriteFile(QStringLiteral("c.zeldb7x"), ExchangeDatabase::ReadFile(Export(10)));
    CDbXmlImporter importer(db.handle, 0);
    // The progress callback returns false on its first call, which cancels the import; the
    // rollback must then leave the dump unchanged.
    importer.SetProgress([](qint64, qint64) { return false; });
    EXPECT_FALSE(importer.ImportFile(path));
    EXPECT_TRUE(importer.WasCancelled());
    EXPECT_EQ(db.Dump(), before);
}

} // namespace
