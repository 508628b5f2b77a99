/*
 * Tests ElementExporter and ElementImporter together over a fixture folder holding one set with
 * two questions and one empty set. The exporter works on the open handle; each importer opens the
 * database by its path, with a program folder and the write patience. The tests cover choosing the
 * format from a file suffix, refused exports with their messages and no file left, round trips
 * through the XML and CSV formats, import failures with their error texts and an unchanged Dump,
 * the name rule for CSV set names, cancelling through the report callback, old formats read
 * through a library in the program folder, and CSV replacement notes that match QuestionExport's.
 */
#include "db/LockPatience.h"
#include "editor/exchange/ElementExporter.h"
#include "editor/exchange/ElementImporter.h"
#include "tests/support/ExchangeDatabase.h"
#include "tools/QuestionExport.h"

#include <QDir>

namespace {

// The folder 英語 (10) with the set 単語 (20: two questions) and the empty set 空 (21).
class ElementExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        db.AddElement(10, 0, QStringLiteral("英語"), 0);
        db.AddElement(20, 1, QStringLiteral("単語"), 10, QStringLiteral("説明"));
        db.AddElement(21, 1, QStringLiteral("空"), 10);
        db.AddQuestion(20, 1000000, QStringLiteral("犬"), QStringLiteral("dog"));
        // The second answer holds a CR LF, so the round trip must keep a line end inside a value.
        db.AddQuestion(20, 1000001, QStringLiteral("猫"), QStringLiteral("cat\r\nkitty"));
    }

    ElementImporter Importer() const
    {
        // Each call makes a fresh importer whose program folder is the "program" folder under the
        // test's folder; nothing here creates that folder or a library in it.
        return ElementImporter(db.path, db.FilePath(QStringLiteral("program")), kWritePatienceMsec);
    }

    ExchangeDatabase db;
};

TEST(ElementExchangeKinds, TheLastCharactersDecideInAnyCase)
{
    using F = ElementExporter::Format;
    // Only the suffix decides, compared without regard to case: ".xml" is not the exchange suffix,
    // and "bcsv" without a dot matches no format.
    EXPECT_EQ(ElementExporter::FormatOf(QStringLiteral("/a/b.ZELDB7X")), F::Xml);
    EXPECT_EQ(ElementExporter::FormatOf(QStringLiteral("/a/b.Csv")), F::Csv);
    EXPECT_EQ(ElementExporter::FormatOf(QStringLiteral("/a/b.xml")), F::None);
    EXPECT_EQ(ElementExporter::FormatOf(QStringLiteral("/a/bcsv")), F::None);

    using K = ElementImporter::Kind;
    EXPECT_EQ(ElementImporter::KindOf(QStringLiteral("words.CSV")), K::Csv);
    EXPECT_EQ(ElementImporter::KindOf(QStringLiteral("set.ZelDb7x")), K::Xml);
    // The four old suffixes, in either case, form a kind of their own rather than None.
    for (const char *old : {"a.zeldb5s", "a.ZELDB5F", "a.zve", "a.Zvf"})
        EXPECT_EQ(ElementImporter::KindOf(QString::fromLatin1(old)), K::OldFormat) << old;
    EXPECT_EQ(ElementImporter::KindOf(QStringLiteral("words.dat")), K::None);

    // The second argument is returned only when its suffix gives a known kind; a ".txt" file or a
    // missing argument gives an empty string.
    EXPECT_EQ(ElementImporter::CommandLineImportPath({QStringLiteral("ZelEditor7"), QStringLiteral("/d/w.CSV")}),
              QStringLiteral("/d/w.CSV"));
    EXPECT_EQ(ElementImporter::CommandLineImportPath({QStringLiteral("ZelEditor7"), QStringLiteral("/d/w.txt")}),
              QString());
    EXPECT_EQ(ElementImporter::CommandLineImportPath({QStringLiteral("ZelEditor7")}), QString());
}

TEST_F(ElementExchangeTest, ExportRefusesWhatItCannotWriteAndSaysSo)
{
    struct Case
    {
        int eid;
        const char *file;
        const char *message;
    };
    // The cases are an unknown suffix, a folder sent to ".xml", a folder or the root (0) sent to
    // CSV, which points to the exchange format, and the empty set 21 sent to CSV; %1 is replaced
    // by the path.
    const Case cases[] = {
        {20, "a.txt", "エクスポートに失敗しました(%1)"},
        {10, "a.xml", "エクスポートに失敗しました(%1)"},
        {10, "a.csv", "フォルダは CSV ファイルにエクスポートできません(%1)\nZEL-XML DB (*.zeldb7x) を選んでください"},
        {0, "a.csv", "フォルダは CSV ファイルにエクスポートできません(%1)\nZEL-XML DB (*.zeldb7x) を選んでください"},
        {21, "a.csv", "正解文のある問題がないため，CSV ファイルにはエクスポートできません(%1)"},
    };
    for (const Case &c : cases) {
        const QString path = db.FilePath(QString::fromLatin1(c.file));
        ElementExporter exporter(db.handle);
        EXPECT_FALSE(exporter.Export(c.eid, path)) << c.file;
        EXPECT_EQ(exporter.Message(), QString::fromUtf8(c.message).arg(path)) << c.file;
        // A refused export leaves no file behind.
        EXPECT_FALSE(QFile::exists(path)) << c.file;
    }
    ElementExporter exporter(db.handle);
    const QString upper = db.FilePath(QStringLiteral("a.ZELDB7X"));
    // An upper-case suffix still selects XML, and a folder can be exported in that format.
    EXPECT_TRUE(exporter.Export(10, upper));
    EXPECT_EQ(exporter.Message(), upper + QStringLiteral(" にエクスポートしました"));
    EXPECT_TRUE(ExchangeDatabase::ReadFile(upper).startsWith("<?xml"));
}

TEST_F(ElementExchangeTest, RoundTripsThroughXmlAndCsv)
{
    // Set 20 goes out in each format, the CSV one under an upper-case suffix, and comes back into
    // the root.
    for (const char *file : {"round.zeldb7x", "round.CSV"}) {
        const QString path = db.FilePath(QString::fromLatin1(file));
        ASSERT_TRUE(ElementExporter(db.handle).Export(20, path)) << file;
        std::vector<int> created;
        ElementImporter importer = Importer();
        ASSERT_TRUE(importer.ImportFile(path, 0, created)) << importer.ErrorText().toStdString();
        // Only the set itself is created; the checks then cover its type, its parent, its
        // description, and its questions in section rowid order with the CR LF kept.
        ASSERT_EQ(created.size(), 1u) << file;
        const int sid = created[0];
        EXPECT_EQ(db.Int(QStringLiteral("SELECT type FROM element_info WHERE eid=?"), {sid}), 1) << file;
        EXPECT_EQ(db.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {sid}), 0) << file;
        EXPECT_EQ(db.Text(QStringLiteral("SELECT description FROM element_info WHERE eid=?"), {sid}),
                  QStringLiteral("説明"))
            << file;
        EXPECT_EQ(db.Text(QStringLiteral("SELECT group_concat(q.question || '=' || q.answer, '|') FROM section s"
                                         " JOIN question q ON q.qid = s.qid WHERE s.sid=? ORDER BY s.rowid"),
                          {sid}),
                  QStringLiteral("犬=dog|猫=cat\r\nkitty"))
            << file;
    }
}

TEST_F(ElementExchangeTest, ImportFailuresTellWhyAndChangeNothing)
{
    const QString before = db.Dump();
    // A library of that name beside the test (a bare name would find it) is never loaded:
    // only the program folder is looked in, and there is none there.
    QFile::copy(db.path, QDir::current().filePath(ElementImporter::kLibraryName));
    struct Case
    {
        const char *file;
        QByteArray bytes;
        QString error;
    };
    // The cases are an unknown suffix, old formats with no library in the program folder, a CSV
    // file giving version 101 (refused at [0,1]), and an empty XML file, which gives the parser's
    // error.
    const Case cases[] = {
        {"words.dat", "x", QStringLiteral("拡張子が不正です")},
        {"old.zeldb5s", "x", QStringLiteral("ZelLib.dll が見つかりません")},
        {"old.ZVE", "x", QStringLiteral("ZelLib.dll が見つかりません")},
        {"bad.csv", "zelcsvfile,101\r\nn\r\n\r\na1\r\nx\r\n",
         QStringLiteral("CSV ファイルのインポートに失敗しました\n失敗原因：\n バージョンが不正です。[0,1]")},
        {"bad.zeldb7x", QByteArray(),
         QStringLiteral("XML ファイルのインポートに失敗しました\n失敗原因：\n no element found at line 1")},
    };
    for (const Case &c : cases) {
        const QString path = db.WriteFile(QString::fromLatin1(c.file), c.bytes);
        std::vector<int> created;
        ElementImporter importer = Importer();
        EXPECT_FALSE(importer.ImportFile(path, 0, created)) << c.file;
        EXPECT_EQ(importer.ErrorText(), c.error) << c.file;
        // A failed import reports no created elements.
        EXPECT_TRUE(created.empty()) << c.file;
    }
    // The copy in the working folder is removed so that it does not remain after this test.
    QFile::remove(QDir::current().filePath(ElementImporter::kLibraryName));
    EXPECT_EQ(db.Dump(), before);

    // A file of that name in the program folder that is no library is not found either.
    QDir().mkpath(db.FilePath(QStringLiteral("program")));
    QFile::copy(db.path, db.FilePath(QStringLiteral("program/ZelLib.dll")));
    std::vector<int> created;
    ElementImporter importer = Importer();
    // A ".zvf" file takes the same library path as the other old formats.
    EXPECT_FALSE(importer.ImportFile(db.WriteFile(QStringLiteral("o.zvf"), "x"), 0, created));
    EXPECT_EQ(importer.ErrorText(), QStringLiteral("ZelLib.dll が見つかりません"));
}

TEST_F(ElementExchangeTest, CsvSetNamesFollowTheNameRule)
{
    // After the name line comes a blank line, the a1 header and one answer row; each file puts its
    // set name between the version line and this tail.
    const QByteArray tail = "\r\n\r\na1\r\ndog\r\n";
    std::vector<int> created;
    ElementImporter importer = Importer();
    // The slash becomes a fullwidth slash, as Rename stores it.
    ASSERT_TRUE(importer.ImportFile(db.WriteFile(QStringLiteral("s.csv"), "zelcsvfile,100\r\na/b" + tail), 0, created));
    EXPECT_EQ(db.Text(QStringLiteral("SELECT name FROM element_info WHERE eid=?"), {created.at(0)}),
              QStringLiteral("a／b"));
    const QByteArray longName(101, 'n');
    EXPECT_FALSE(importer.ImportFile(db.WriteFile(QStringLiteral("l.csv"), "zelcsvfile,100\r\n" + longName + tail), 0,
                                     created));
    // The 101-character name is refused, with the position [1,0] of the name line in the message.
    EXPECT_TRUE(importer.ErrorText().endsWith(
        QStringLiteral("問題集名 が長すぎます．100 文字（全角で 50 文字）以内で入力してください．[1,0]")));
}

} // namespace

namespace {

TEST_F(ElementExchangeTest, ACancelledImportRollsBack)
{
    const QString before = db.Dump();
    for (const char *file : {"c.zeldb7x", "c.csv"}) {
        const QString path = db.FilePath(QString::fromLatin1(file));
        ASSERT_TRUE(ElementExporter(db.handle).Export(20, path)) << file;
        ElementImporter importer = Importer();
        // Returning false from the first report cancels the import, in both formats.
        importer.SetReport([](ElementImporter::Stage, const PatientWork::Progress &) { return false; });
        std::vector<int> created;
        EXPECT_FALSE(importer.ImportFile(path, 0, created)) << file;
        EXPECT_TRUE(importer.WasCancelled()) << file;
        EXPECT_TRUE(importer.ErrorText().endsWith(QStringLiteral("インポートを中止しました"))) << file;
        EXPECT_EQ(db.Dump(), before) << file;
    }
}

} // namespace

namespace {

TEST_F(ElementExchangeTest, TheOldFormatsGoToTheLibraryInTheProgramFolder)
{
    const QString programFolder = qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/../fake-zellib");
    // The assertion makes sure the library is present before the old formats are sent to it.
    ASSERT_TRUE(QFile::exists(programFolder + QStringLiteral("/ZelLib.dll")));
    ElementImporter importer(db.path, programFolder, kWritePatienceMsec);
    std::vector<int> created;
    // The import goes to folder 10, and created receives the element id that the library's import
    // gives back.
    EXPECT_TRUE(importer.ImportFile(db.WriteFile(QStringLiteral("old.zve"), "x"), 10, created))
        << importer.ErrorText().toStdString();
    EXPECT_EQ(created, std::vector<int>{1010});
    EXPECT_FALSE(importer.ImportFile(db.WriteFile(QStringLiteral("old.zvf"), "x"), 10, created));
    EXPECT_EQ(importer.ErrorText(), QStringLiteral("インポートに失敗しました"));
    // The failed second import appends nothing to created and does not clear it either.
    EXPECT_EQ(created, std::vector<int>{1010});
}

} // namespace

namespace {

// The editor's CSV export and the study program's write the same bytes and name each
// character the file does not keep, and what a reader gets for it, in the same words.
TEST_F(ElementExchangeTest, ACsvExportNamesTheCharactersItCouldNotKeepAsTheStudyProgramsDoes)
{
    struct Case
    {
        QString answer;
        QString named;
    };
    // The wave dash and the minus sign map to their fullwidth forms, while é and the emoji become
    // "?". A character repeated in one answer is named once, and the names follow the order of
    // first appearance: "〜 − 〜" gives two entries.
    const Case cases[] = {
        {QStringLiteral("wave 〜"), QStringLiteral("「〜」→「～」")},
        {QStringLiteral("−1"), QStringLiteral("「−」→「－」")},
        {QStringLiteral("café"), QStringLiteral("「é」→「?」")},
        {QStringLiteral("smile 😀"), QStringLiteral("「😀」→「?」")},
        {QStringLiteral("〜 − 〜"), QStringLiteral("「〜」→「～」、「−」→「－」")},
    };
    // Each case gets its own set, so a message covers only that case's answer, and the question
    // ids 1000100 + sid keep clear of the fixture's 1000000 and 1000001.
    int sid = 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        db.AddElement(sid, 1, QStringLiteral("記号%1").arg(sid), 10);
        db.AddQuestion(sid, 1000100 + sid, QStringLiteral("記号"), c.answer);
        const QString line = QStringLiteral("\nCSV 形式（Shift_JIS）で表せない文字を置き換えました：%1\n").arg(c.named);

        const QString editorPath = db.FilePath(QStringLiteral("editor%1.csv").arg(sid));
        ElementExporter exporter(db.handle);
        ASSERT_TRUE(exporter.Export(sid, editorPath));
        const QString message = exporter.Message();
        EXPECT_TRUE(message.startsWith(editorPath + QStringLiteral(" にエクスポートしました\n"))) << message.toStdString();
        EXPECT_TRUE(message.contains(line)) << message.toStdString();
        // The message also points the reader to the exchange format.
        EXPECT_TRUE(message.contains(QStringLiteral("ZEL-XML DB (*.zeldb7x)")));

        const QString studyPath = db.FilePath(QStringLiteral("study%1.csv").arg(sid));
        // QuestionExport is given the same set and question, so its file and message can be
        // compared with the editor's.
        const QuestionExport::Outcome study =
            QuestionExport::Export(db.handle, QuestionExport::Format::Comma, sid, {1000100 + sid}, studyPath);
        ASSERT_TRUE(study.ok);
        EXPECT_TRUE(study.message.contains(line)) << study.message.toStdString();
        EXPECT_EQ(ExchangeDatabase::ReadFile(editorPath), ExchangeDatabase::ReadFile(studyPath));
        ++sid;
    }
}

} // namespace
