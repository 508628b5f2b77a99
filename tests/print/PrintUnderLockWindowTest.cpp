#include "print/CPrintSheetDlg.h"
#include "print/CPrintToolDlg.h"

#include "PrintDatabase.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tools/PatientWriteRunner.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The sheet printer and the card tool opened while another program holds the database: the
// set is read on a connection of its own while the window goes on painting. An exclusive lock
// freed while the note waits lets the window open on the whole set; one held past the
// patience opens nothing and says that the database is in use (the sheet opened empty, and
// printed empty pages). A write lock lets the set be read at once.
constexpr int kSid = 5;
constexpr int kShortPatienceMsec = 1500;

struct Opener
{
    const char *what;
    void (*open)(const QString &databasePath, int sid, PrintFolders folders, PhonemeSymbolTable symbols,
                 PronounceDictionary *dictionary, QWidget *owner, int patienceMsec);
};

const Opener kOpeners[] = {
    {"the sheet printer", &CPrintSheetDlg::OpenForSet},
    {"the card tool", &CPrintToolDlg::OpenForSet},
};

struct OpenUnderLock
{
    const Opener *opener;
    HeldDatabaseWrite held;
};

std::vector<OpenUnderLock> OpenersUnderLocks()
{
    std::vector<OpenUnderLock> cases;
    for (const Opener &opener : kOpeners)
        for (const HeldDatabaseWrite &held : HeldDatabaseWrite::Cases())
            cases.push_back({&opener, held});
    return cases;
}

class PrintUnderLockWindowTest : public ::testing::TestWithParam<OpenUnderLock>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        ASSERT_EQ(modelrows::AddSet(db.handle, kSid, QStringLiteral("基本")), kSid);
        // The empty question is in the set too: it has no answer and is not printed.
        for (int qid : db.qids)
            ASSERT_TRUE(modelrows::AddToSet(db.handle, kSid, qid));
        QDir().mkpath(db.Folder(QStringLiteral("print-config")));
        QDir().mkpath(db.Folder(QStringLiteral("print-card-config")));
    }

    PrintDatabase db{3};
};

TEST_P(PrintUnderLockWindowTest, ReadsTheSetOffTheWindowAndOpensOnItWholeOrSaysTheDatabaseIsInUse)
{
    const OpenUnderLock c = GetParam();
    const std::string what = std::string(c.opener->what) + " under " + c.held.What();
    const QString path = db.Folder(QStringLiteral("print.zeldb7"));
    OtherProgram other(path, c.held);
    other.Take(QStringLiteral("UPDATE question SET answer=answer WHERE qid=%1").arg(PrintDatabase::kFirstQid));
    MessageBoxAnswerer answerer;
    // The window that opened, looked at and closed at once.
    QString opened;
    std::vector<int> printed;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *sheet = qobject_cast<CPrintSheetDlg *>(top)) {
            opened = QStringLiteral("sheet");
            printed = sheet->Qids();
        } else if (qobject_cast<CPrintToolDlg *>(top)) {
            opened = QStringLiteral("cards");
        } else {
            return;
        }
        QTimer::singleShot(0, top, [top] { static_cast<QDialog *>(top)->reject(); });
    });
    look.start(10);

    EventLoopStall meter;
    meter.Start();
    c.opener->open(path, kSid,
                   PrintFolders{db.Folder(QStringLiteral("print-config")), db.Folder(QStringLiteral("print-card-config"))},
                   PhonemeSymbolTable(), nullptr, nullptr, c.held.freedWithinPatience ? kWritePatienceMsec : kShortPatienceMsec);
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));
    if (!c.held.lock->keepsReadersOut || !c.held.freedWithinPatience)
        other.Free();

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_EQ(other.NoteShown(), c.held.lock->keepsReadersOut) << what;
    if (c.held.lock->keepsReadersOut && !c.held.freedWithinPatience) {
        EXPECT_EQ(answerer.told, QStringList{QStringLiteral("問題集を読み込めませんでした。\n") + PatientWriteRunner::InUseText()})
            << what;
        EXPECT_TRUE(opened.isEmpty()) << what;
        return;
    }
    EXPECT_TRUE(answerer.told.isEmpty()) << what << ": " << answerer.told.join(u'|').toStdString();
    EXPECT_FALSE(opened.isEmpty()) << what;
    if (opened == QStringLiteral("sheet")) {
        EXPECT_EQ(printed, std::vector<int>(db.qids.begin(), db.qids.end() - 1)) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(EachWindowEachLock, PrintUnderLockWindowTest, ::testing::ValuesIn(OpenersUnderLocks()));

} // namespace
