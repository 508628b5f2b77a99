#include "db/ReadSnapshot.h"
#include "editor/exchange/ElementExporter.h"
#include "editor/exchange/ElementImporter.h"
#include "tests/support/ExchangeDatabase.h"

namespace {

// Patience the tests never wait out, and one they do, short.
constexpr int kLongPatienceMsec = 20000;
constexpr int kShortPatienceMsec = 300;

// The folder 英語 (10) with the set 単語 (20) of one question, and the set written as an
// exchange file and as a question-set file. The fixture's own connection plays the other
// program: it holds the lock while the import runs on a connection of its own.
class ImportUnderLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        db.AddOneWordSet();
        for (const QString &file : kFiles)
            ASSERT_TRUE(ElementExporter(db.handle).Export(20, db.FilePath(file)));
    }

    // How another program holds the database: the statements it runs and keeps open.
    struct Hold
    {
        const char *what;
        QStringList statements;
    };
    static inline const Hold kHolds[] = {
        {"an exclusive lock", {QStringLiteral("BEGIN EXCLUSIVE")}},
        {"a write lock with a write",
         {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("UPDATE element_info SET author='他' WHERE eid=10")}},
    };
    static inline const QStringList kFiles = {QStringLiteral("set.zeldb7x"), QStringLiteral("set.csv")};

    void Take(const Hold &hold)
    {
        for (const QString &sql : hold.statements)
            db.Exec(sql);
    }
    void Free() { db.Exec(QStringLiteral("COMMIT")); }

    int Sets() const { return db.Int(QStringLiteral("SELECT count(*) FROM element_info WHERE type=1")); }

    // Imports the file into the set's folder (the import finds it from the set).
    bool Import(const QString &file, int patienceMsec, const ElementImporter::Report &report = {})
    {
        ElementImporter importer(db.path, db.FilePath(QStringLiteral("program")), patienceMsec);
        importer.SetReport(report);
        created.clear();
        const bool imported = importer.ImportFile(db.FilePath(file), 20, created);
        error = importer.ErrorText();
        cancelled = importer.WasCancelled();
        keptOut = importer.WasKeptOut();
        return imported;
    }

    // The one set made, in the folder of set 20, with its question.
    void ExpectLandedOnce(int setsBefore, const std::string &trace)
    {
        ASSERT_EQ(created.size(), 1u) << trace;
        EXPECT_EQ(Sets(), setsBefore + 1) << trace;
        EXPECT_EQ(db.Int(QStringLiteral("SELECT fid FROM folder WHERE eid=?"), {created[0]}), 10) << trace;
        EXPECT_EQ(db.Int(QStringLiteral("SELECT count(*) FROM section WHERE sid=?"), {created[0]}), 1) << trace;
    }

    ExchangeDatabase db;
    std::vector<int> created;
    QString error;
    bool cancelled = false;
    bool keptOut = false;
};

TEST_F(ImportUnderLockTest, ALockFreedWithinThePatienceLetsTheImportLandOnce)
{
    for (const QString &file : kFiles) {
        for (const Hold &hold : kHolds) {
            const std::string trace = file.toStdString() + ", " + hold.what;
            const int before = Sets();
            Take(hold);
            // The other program ends once the import has told that it waits: the caller was
            // answered meanwhile, while the import waited on its own thread.
            bool held = true;
            int waitingReports = 0;
            const bool imported = Import(file, kLongPatienceMsec, [&](ElementImporter::Stage, const PatientWork::Progress &p) {
                if (p.waiting && held && ++waitingReports == 2) {
                    Free();
                    held = false;
                }
                return true;
            });
            if (held)
                Free();
            ASSERT_TRUE(imported) << trace << ": " << error.toStdString();
            EXPECT_EQ(waitingReports, 2) << trace;
            ExpectLandedOnce(before, trace);
            EXPECT_EQ(db.Text(QStringLiteral("SELECT author FROM element_info WHERE eid=10")),
                      hold.statements.size() > 1 ? QStringLiteral("他") : QStringLiteral("作者"))
                << trace;
            db.Exec(QStringLiteral("UPDATE element_info SET author='作者' WHERE eid=10"));
        }
    }
}

TEST_F(ImportUnderLockTest, ALockHeldPastThePatienceIsToldInUseAndTheImportLandsWhenTriedAgain)
{
    for (const QString &file : kFiles) {
        for (const Hold &hold : kHolds) {
            const std::string trace = file.toStdString() + ", " + hold.what;
            const int before = Sets();
            Take(hold);
            const QString held = db.Dump();
            EXPECT_FALSE(Import(file, kShortPatienceMsec)) << trace;
            EXPECT_TRUE(keptOut) << trace;
            EXPECT_FALSE(cancelled) << trace;
            EXPECT_EQ(error, ElementImporter::kInUseText) << trace;
            EXPECT_TRUE(created.empty()) << trace;
            EXPECT_EQ(db.Dump(), held) << trace;
            Free();

            ASSERT_TRUE(Import(file, kShortPatienceMsec)) << trace << ": " << error.toStdString();
            ExpectLandedOnce(before, trace);
        }
    }
}

// Another program's reader keeps the import's commit waiting, which the test sees as new
// readers being kept out. A cancel while the commit still waits leaves nothing; one pressed
// as the reader ends lets the commit through, and the import is done.
TEST_F(ImportUnderLockTest, ACancelBeforeTheCommitLeavesNothingAndOneAfterItChangesNothing)
{
    // The commit that is given up waits for the reader through what is left of the patience:
    // short, yet many reports long. The one that lands never waits it out.
    struct Case
    {
        const char *what;
        bool readerEndsAtTheCancel;
        int patienceMsec;
        bool landed;
    };
    const Case cases[] = {
        {"cancelled while the commit waits", false, 1000, false},
        {"cancelled as the commit goes through", true, kLongPatienceMsec, true},
    };
    sqliteplus::Connection probe;
    probe.Open(db.path);
    for (const QString &file : kFiles) {
        for (const Case &c : cases) {
            const std::string trace = file.toStdString() + ", " + c.what;
            const QString before = db.Dump();
            const int setsBefore = Sets();
            db.Exec(QStringLiteral("BEGIN"));
            ASSERT_EQ(Sets(), setsBefore); // the read lock is taken
            bool reading = true;
            bool pressed = false;
            const bool imported = Import(file, c.patienceMsec, [&](ElementImporter::Stage, const PatientWork::Progress &) {
                if (!pressed && !ReadSnapshot(probe, 0).Taken()) {
                    pressed = true;
                    if (c.readerEndsAtTheCancel) {
                        db.Exec(QStringLiteral("COMMIT"));
                        reading = false;
                    }
                }
                return !pressed;
            });
            if (reading)
                db.Exec(QStringLiteral("COMMIT"));
            EXPECT_TRUE(pressed) << trace;
            EXPECT_EQ(imported, c.landed) << trace << ": " << error.toStdString();
            if (c.landed) {
                EXPECT_TRUE(error.isEmpty()) << trace;
                ExpectLandedOnce(setsBefore, trace);
            } else {
                EXPECT_TRUE(cancelled) << trace;
                EXPECT_TRUE(error.endsWith(QStringLiteral("インポートを中止しました"))) << trace;
                EXPECT_EQ(db.Dump(), before) << trace;
            }
        }
    }
}

TEST_F(ImportUnderLockTest, ACancelWhileWaitingForTheLockLeavesNothingAndIsNoInUseMessage)
{
    for (const QString &file : kFiles) {
        const std::string trace = file.toStdString();
        Take(kHolds[0]);
        const QString held = db.Dump();
        EXPECT_FALSE(Import(file, kLongPatienceMsec,
                            [](ElementImporter::Stage, const PatientWork::Progress &p) { return !p.waiting; }))
            << trace;
        Free();
        EXPECT_TRUE(cancelled) << trace;
        EXPECT_FALSE(keptOut) << trace;
        EXPECT_TRUE(error.endsWith(QStringLiteral("インポートを中止しました"))) << trace;
        EXPECT_EQ(db.Dump(), held) << trace;
    }
}

} // namespace
