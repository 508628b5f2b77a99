#include "db/LockPatience.h"
#include "editor/document/QuestionRegions.h"
#include "editor/elements/ElementOperations.h"
#include "editor/exchange/ElementExporter.h"
#include "editor/exchange/ElementImporter.h"
#include "tests/support/ExchangeDatabase.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "platform/TextCodec.h"

#include <cstdio>
#include <functional>

// The two limits every way of making folders, sets and values keeps to: whatever one of them
// makes at a limit goes out through the export and comes back through the import, in both
// formats where the format can carry it; one step past the limit is refused with the
// limit's one message and leaves the database as it was. Each test prints its rows of the
// table of ways and outcomes.
namespace {

constexpr int kDeepest = zdb3::kMaxFolderDepth;
constexpr qint64 kLongest = zdb3::kMaxValueBytes;

// What one way did at the limit and one step past it.
struct Outcome
{
    QString atLimit;
    QString pastLimit;
};

void PrintRow(const char *limit, const char *way, const Outcome &outcome)
{
    // One line to a row: the importers' messages run over several.
    auto line = [](QString text) { return text.replace(u'\n', u' ').simplified(); };
    std::printf("[limits] %-12s | %-22s | at limit: %s | one past: %s\n", limit, way,
                qUtf8Printable(line(outcome.atLimit)), qUtf8Printable(line(outcome.pastLimit)));
}

// An import of path into folder fid: the elements made, the top one first; error the reason.
std::vector<int> Import(ExchangeDatabase &db, const QString &path, int fid, QString &error)
{
    ElementImporter importer(db.path, db.FilePath(QStringLiteral("program")), kWritePatienceMsec);
    std::vector<int> created;
    importer.ImportFile(path, fid, created);
    error = importer.ErrorText();
    return created;
}

// Elements 1 to count, each in the one before, the first in the root: element n stands at
// level n.
void AddChain(ExchangeDatabase &db, int count)
{
    ASSERT_TRUE(BeginTransaction(db.handle));
    for (int eid = 1; eid <= count; ++eid)
        db.AddElement(eid, zdb3::kFolderType, QStringLiteral("f%1").arg(eid), eid - 1);
    ASSERT_TRUE(CommitTransaction(db.handle));
}

// Folder depth

// Exports the chain from its top (element 1) and imports the file into the root of another
// database: the text of the outcome, which names the deepest level the copy reaches.
QString DepthRoundTrip(ExchangeDatabase &db)
{
    const QString path = db.FilePath(QStringLiteral("chain.zeldb7x"));
    ElementExporter exporter(db.handle);
    if (!exporter.Export(1, path))
        return QStringLiteral("export failed: ") + exporter.Message();
    ExchangeDatabase copy;
    QString error;
    const std::vector<int> created = Import(copy, path, zdb3::kRootFolderId, error);
    if (created.empty())
        return QStringLiteral("import failed: ") + error;
    return QStringLiteral("made level %1, round trip to level %2")
        .arg(zdb3::ElementHeight(db.handle, 1))
        .arg(zdb3::ElementHeight(copy.handle, created.front()));
}

// A way of putting something into the chain under folder fid: the error text, empty when it
// was made.
using DepthWay = std::function<QString(ExchangeDatabase &db, int fid)>;

struct DepthCase
{
    const char *way;
    // The levels what the way makes takes up: it fits into the folder at kDeepest - height.
    int height;
    DepthWay make;
};

QString Refusal(ExchangeDatabase &db, const DepthWay &make, int fid)
{
    const QString before = db.Dump();
    const QString error = make(db, fid);
    if (error.isEmpty())
        return QStringLiteral("made (wrong)");
    if (db.Dump() != before)
        return QStringLiteral("refused, but the database changed: ") + error;
    return QStringLiteral("refused: ") + error;
}

QString ByOperations(ExchangeDatabase &db, const std::function<bool(ElementOperations &)> &operation)
{
    ElementOperations operations(db.handle);
    if (operation(operations))
        return QString();
    return operations.Refusal().isEmpty() ? QStringLiteral("failed") : operations.Refusal();
}

// A folder holding a set, made in the root (eid 10000 and 10001), for the move.
void AddFolderWithSet(ExchangeDatabase &db)
{
    db.AddElement(10000, zdb3::kFolderType, QStringLiteral("moved"), zdb3::kRootFolderId);
    db.AddElement(10001, zdb3::kEditorSectionType, QStringLiteral("inner"), 10000);
}

const QByteArray kFolderWithSetDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zel-db><version>1.0</version>\n"
    "<folder><element-info><name>file folder</name></element-info>\n"
    "<section><element-info><name>file set</name></element-info></section></folder></zel-db>\n";

const QByteArray kOneQuestionCsv = "zelcsvfile,100\r\ncsv set\r\n\r\na1,q1\r\ndog,inu\r\n";

TEST(LimitRoundTrip, FolderDepthHoldsForEveryWayAndItsExportImportsAgain)
{
    const DepthCase cases[] = {
        {"editor new folder", 1,
         [](ExchangeDatabase &db, int fid) {
             return ByOperations(db, [fid](ElementOperations &o) { return o.NewFolder(fid) >= 0; });
         }},
        {"editor new set", 1,
         [](ExchangeDatabase &db, int fid) {
             return ByOperations(db, [fid](ElementOperations &o) { return o.NewSection(fid) >= 0; });
         }},
        {"tree drag (h. 2)", 2,
         [](ExchangeDatabase &db, int fid) {
             return ByOperations(db, [fid](ElementOperations &o) { return o.Move(10000, fid); });
         }},
        {"CSV import", 1,
         [](ExchangeDatabase &db, int fid) {
             QString error;
             Import(db, db.WriteFile(QStringLiteral("in.csv"), kOneQuestionCsv), fid, error);
             return error;
         }},
        {"exchange import (h. 2)", 2,
         [](ExchangeDatabase &db, int fid) {
             QString error;
             Import(db, db.WriteFile(QStringLiteral("in.zeldb7x"), kFolderWithSetDocument), fid, error);
             return error;
         }},
    };
    const QString message = zdb3::FolderDepthLimitText();
    for (const DepthCase &c : cases) {
        ExchangeDatabase db;
        ASSERT_TRUE(db.IsReady());
        AddChain(db, kDeepest);
        AddFolderWithSet(db);
        Outcome outcome;
        const int fits = kDeepest - c.height;
        ASSERT_EQ(c.make(db, fits), QString()) << c.way;
        EXPECT_EQ(zdb3::ElementHeight(db.handle, 1), kDeepest) << c.way;
        outcome.atLimit = DepthRoundTrip(db);
        EXPECT_EQ(outcome.atLimit, QStringLiteral("made level %1, round trip to level %1").arg(kDeepest)) << c.way;

        ExchangeDatabase past;
        ASSERT_TRUE(past.IsReady());
        AddChain(past, kDeepest);
        AddFolderWithSet(past);
        outcome.pastLimit = Refusal(past, c.make, fits + 1);
        EXPECT_TRUE(outcome.pastLimit.startsWith(QStringLiteral("refused: ")) && outcome.pastLimit.contains(message))
            << c.way << ": " << outcome.pastLimit.toStdString();
        PrintRow("folder depth", c.way, outcome);
    }
}

// The level and height the check is made of, on a damaged tree too.
TEST(LimitRoundTrip, LevelsAndHeightsOfTheTree)
{
    ExchangeDatabase db;
    ASSERT_TRUE(db.IsReady());
    AddChain(db, 3);
    db.AddElement(20, zdb3::kEditorSectionType, QStringLiteral("set"), 2);
    db.AddElement(30, zdb3::kFolderType, QStringLiteral("loop a"), 31);
    db.AddElement(31, zdb3::kFolderType, QStringLiteral("loop b"), 30);
    const struct
    {
        int eid, level, height;
    } cases[] = {
        {0, 0, 4}, {1, 1, 3}, {3, 3, 1}, {20, 3, 1}, {99, -1, 1}, {30, -1, 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zdb3::ElementLevel(db.handle, c.eid), c.level) << c.eid;
        EXPECT_EQ(zdb3::ElementHeight(db.handle, c.eid), c.height) << c.eid;
    }
    EXPECT_TRUE(zdb3::FitsFolderDepth(kDeepest - 1, 1));
    EXPECT_FALSE(zdb3::FitsFolderDepth(kDeepest, 1));
    EXPECT_TRUE(zdb3::FitsFolderDepth(-1, 1)) << "an unknown level is left to the caller's checks";
}

// Value size

// A megabyte of kana, then letters: three bytes of UTF-8 to a kana, so that the value has
// fewer characters than bytes, and each kana one CP932 character, so that the question-set
// file carries it. The letters keep the conversions of the rest quick.
QString ValueOfBytes(qint64 bytes)
{
    constexpr qsizetype kKana = 1024 * 1024;
    QString value(kKana, u'あ');
    value += QString(qsizetype(bytes - 3 * kKana), u'x');
    return value;
}

// Whether the question (the only one of set sid) holds value as its question text.
bool HoldsValue(ExchangeDatabase &db, int sid, const QString &value)
{
    return db.Text(QStringLiteral("SELECT q.question FROM question q JOIN section s ON s.qid = q.qid WHERE s.sid = ?"),
                   {sid})
        == value;
}

// Exports set sid to a file of each format and imports each file into the root again.
QString ValueRoundTrip(ExchangeDatabase &db, int sid, const QString &value)
{
    if (!HoldsValue(db, sid, value))
        return QStringLiteral("not stored as given");
    QStringList trips;
    for (const char *file : {"value.zeldb7x", "value.csv"}) {
        const QString path = db.FilePath(QString::fromLatin1(file));
        ElementExporter exporter(db.handle);
        if (!exporter.Export(sid, path))
            return QStringLiteral("export failed: ") + exporter.Message();
        QString error;
        const std::vector<int> created = Import(db, path, zdb3::kRootFolderId, error);
        if (created.empty())
            return QStringLiteral("import failed: ") + error;
        trips.append(HoldsValue(db, created.front(), value) ? QStringLiteral("%1 ok").arg(path.section(u'.', -1))
                                                            : QStringLiteral("%1 changed").arg(path.section(u'.', -1)));
    }
    return QStringLiteral("made %1 bytes, round trip ").arg(zdb3::ValueBytes(value)) + trips.join(QStringLiteral(", "));
}

// A way of making a set (with one question whose question text is value, answer "a") in
// the root: its id, or -1 with error telling why.
using ValueWay = std::function<int(ExchangeDatabase &db, const QString &value, QString &error)>;

int ByEditor(ExchangeDatabase &db, const QString &value, QString &error)
{
    // The editing pane stores the typed text into the question; the set's save writes it.
    // The set is made at the first call; a later one edits its question again.
    constexpr int kSid = 500;
    constexpr int kQid = 1000000;
    if (db.Int(QStringLiteral("SELECT count(*) FROM element_info WHERE eid = ?"), {kSid}) == 0) {
        db.AddElement(kSid, zdb3::kEditorSectionType, QStringLiteral("editor set"), zdb3::kRootFolderId);
        db.AddQuestion(kSid, kQid, QString(), QStringLiteral("a"));
    }
    zdb3::Question question(db.handle, kQid);
    if (QuestionRegions::StoreRegionText(question, QuestionRegions::kQuestion, 0, value,
                                         QuestionRegions::ItemsShown::Of(question))
        != QuestionRegions::StoreOutcome::Stored) {
        error = zdb3::ValueSizeLimitText();
        return -1;
    }
    return question.Save() ? kSid : -1;
}

int ByCsvImport(ExchangeDatabase &db, const QString &value, QString &error)
{
    QByteArray file = "zelcsvfile,100\r\ncsv set\r\n\r\na1,q1\r\na,";
    file += TextCodec::EncodeCp932(value) + "\r\n";
    const std::vector<int> created = Import(db, db.WriteFile(QStringLiteral("in.csv"), file), 0, error);
    return created.empty() ? -1 : created.front();
}

int ByExchangeImport(ExchangeDatabase &db, const QString &value, QString &error)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zel-db><version>1.0</version>\n<section>"
                            "<element-info><name>file set</name></element-info>\n<problem><question>"
        + value.toUtf8() + "</question><answer>a</answer></problem></section></zel-db>\n";
    const std::vector<int> created = Import(db, db.WriteFile(QStringLiteral("in.zeldb7x"), file), 0, error);
    return created.empty() ? -1 : created.front();
}

// The value table's row of one way, in a test of its own: each moves megabytes.
void CheckValueWay(const char *way, const ValueWay &make)
{
    const QString atLimit = ValueOfBytes(kLongest);
    const QString pastLimit = ValueOfBytes(kLongest + 1);
    ExchangeDatabase db;
    ASSERT_TRUE(db.IsReady());
    Outcome outcome;
    QString error;
    const int sid = make(db, atLimit, error);
    ASSERT_GE(sid, 0) << way << ": " << error.toStdString();
    outcome.atLimit = ValueRoundTrip(db, sid, atLimit);
    EXPECT_EQ(outcome.atLimit, QStringLiteral("made %1 bytes, round trip zeldb7x ok, csv ok").arg(kLongest)) << way;

    // In a database of short values, which are quick to compare whole.
    ExchangeDatabase past;
    ASSERT_TRUE(past.IsReady());
    ASSERT_GE(make(past, QStringLiteral("short"), error), 0) << way << ": " << error.toStdString();
    const QString before = past.Dump();
    error.clear();
    EXPECT_LT(make(past, pastLimit, error), 0) << way;
    outcome.pastLimit = (past.Dump() == before ? QStringLiteral("refused: ") : QStringLiteral("changed: ")) + error;
    EXPECT_TRUE(outcome.pastLimit.startsWith(QStringLiteral("refused: ")) && error.contains(zdb3::ValueSizeLimitText()))
        << way << ": " << outcome.pastLimit.toStdString();
    PrintRow("value size", way, outcome);
}

TEST(LimitRoundTrip, ValueSizeHoldsForTheEditor)
{
    CheckValueWay("editor question text", ByEditor);
}

TEST(LimitRoundTrip, ValueSizeHoldsForTheCsvImport)
{
    CheckValueWay("CSV import", ByCsvImport);
}

TEST(LimitRoundTrip, ValueSizeHoldsForTheExchangeImport)
{
    CheckValueWay("exchange import", ByExchangeImport);
}

// A chain the import would refuse is still written whole, and the message says so: the
// root written as a folder stands one level above a chain at the deepest level.
TEST(LimitRoundTrip, AnExportTheImportWouldRefuseSaysSo)
{
    ExchangeDatabase db;
    ASSERT_TRUE(db.IsReady());
    AddChain(db, kDeepest);
    const QString path = db.FilePath(QStringLiteral("all.zeldb7x"));
    ElementExporter chain(db.handle);
    ASSERT_TRUE(chain.Export(1, path));
    EXPECT_EQ(chain.Message(), path + QStringLiteral(" にエクスポートしました"));

    ElementExporter root(db.handle);
    ASSERT_TRUE(root.Export(zdb3::kRootFolderId, path));
    EXPECT_EQ(root.Message(), path + QStringLiteral(" にエクスポートしました\n\n") + zdb3::FolderDepthLimitText()
                                  + QStringLiteral("。このファイルはそのままではインポートできません。"));
    QString error;
    EXPECT_TRUE(Import(db, path, zdb3::kRootFolderId, error).empty());
    EXPECT_TRUE(error.contains(zdb3::FolderDepthLimitText())) << error.toStdString();
}

} // namespace
