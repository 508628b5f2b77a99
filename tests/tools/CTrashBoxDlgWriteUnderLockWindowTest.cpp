#include "db/zdb3/Section.h"
#include "tests/support/ExportDatabase.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tools/CTrashBoxDlg.h"
#include "tools/PatientWriteRunner.h"

#include "platform/ControlIds.h"
#include "tests/support/WaitUntil.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The trash box's restore and deletion while another program holds the database: each waits
// on a connection of its own while the window goes on painting, behind a note; a lock freed
// within the patience lets the write be done once, a lock held past it is told and changes
// nothing, the list and the learner's choice kept.
struct TrashWrite
{
    const char *what;
    void (CTrashBoxDlg::*command)();
    // The trash rows, then how often 猫 stands in its set.
    const char *rowsAfter;
    QStringList toldWhenDone;
    QString failed;
};

const TrashWrite kTrashWrites[] = {
    {"the restore", &CTrashBoxDlg::OnRestore, "1/1", {QStringLiteral("1 個の問題を元に戻しました")},
     QStringLiteral("問題を元に戻せませんでした")},
    {"the deletion", &CTrashBoxDlg::OnDelete, "1/0", {}, QStringLiteral("ゴミ箱から削除できませんでした")},
};

struct TrashWriteUnderLock
{
    const TrashWrite *write;
    HeldDatabaseWrite held;
};

std::vector<TrashWriteUnderLock> TrashWritesUnderLocks()
{
    std::vector<TrashWriteUnderLock> cases;
    for (const TrashWrite &write : kTrashWrites)
        for (const HeldDatabaseWrite &held : HeldDatabaseWrite::Cases())
            cases.push_back({&write, held});
    return cases;
}

class CTrashBoxDlgWriteUnderLockWindowTest : public ::testing::TestWithParam<TrashWriteUnderLock>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        ASSERT_TRUE(db.AddTwoTrashedQuestions());
    }

    QString Rows()
    {
        QString rows;
        EXPECT_TRUE(GetSqlString(db.handle, rows,
                                 u"SELECT (SELECT count(*) FROM section_trash) || '/' || "
                                 u"(SELECT count(*) FROM section WHERE qid=1000005)"));
        return rows;
    }

    ExportDatabase db;
};

TEST_P(CTrashBoxDlgWriteUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrToldInUse)
{
    const TrashWriteUnderLock c = GetParam();
    const std::string what = std::string(c.write->what) + " under " + c.held.What();
    CTrashBoxDlg dialog(db.handle);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.List()->selectRow(0);
    const QString rowsBefore = Rows();
    ASSERT_EQ(rowsBefore, QStringLiteral("2/0"));
    if (!c.held.freedWithinPatience)
        dialog.SetWritePatience(kShortPatienceMsec);

    OtherProgram other(db.dir.filePath(QStringLiteral("export.zeldb7")), c.held);
    other.Take(QStringLiteral("UPDATE question SET answer=answer WHERE qid=1000006"));
    MessageBoxAnswerer answerer;
    EventLoopStall meter;
    meter.Start();
    (dialog.*c.write->command)();
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(other.NoteShown()) << what;
    if (c.held.freedWithinPatience) {
        EXPECT_EQ(Rows(), QString::fromLatin1(c.write->rowsAfter)) << what;
        EXPECT_EQ(answerer.told, c.write->toldWhenDone) << what;
        EXPECT_EQ(dialog.List()->rowCount(), 1) << what;
    } else {
        EXPECT_EQ(answerer.told, QStringList{c.write->failed + QStringLiteral("\n\n") + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Rows(), rowsBefore) << what;
        EXPECT_EQ(dialog.List()->rowCount(), 2) << what;
        EXPECT_EQ(dialog.List()->selectionModel()->selectedRows().size(), 1)
            << what << ": the learner's choice stays, to be tried again";
    }
}

INSTANTIATE_TEST_SUITE_P(EachWriteEachLock, CTrashBoxDlgWriteUnderLockWindowTest,
                         ::testing::ValuesIn(TrashWritesUnderLocks()));

// The trash box opened while another program holds the database: it opens at once (it stood
// frozen five seconds, then showed an empty list while the trash held questions). While
// readers are kept out it says that it waits, with nothing to act on, and shows the trash once
// the lock frees, at once or after several of its tries; a write lock lets it read at once.
class CTrashBoxDlgOpenUnderLockWindowTest : public ::testing::TestWithParam<HeldDatabaseWrite>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        ASSERT_TRUE(db.AddTwoTrashedQuestions());
    }

    ExportDatabase db;
};

TEST_P(CTrashBoxDlgOpenUnderLockWindowTest, OpensAtOnceSaysItWaitsAndFillsOnceTheLockFrees)
{
    const HeldDatabaseWrite c = GetParam();
    const std::string what = c.What();
    OtherProgram other(db.dir.filePath(QStringLiteral("export.zeldb7")), c);
    other.Take(QStringLiteral("UPDATE question SET answer=answer WHERE qid=1000006"));
    EventLoopStall meter;
    meter.Start();
    CTrashBoxDlg dialog(db.handle);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *restore = ControlIds::FindAs<QPushButton>(&dialog, CTrashBoxDlg::IDC_RESTORE);
    if (c.lock->keepsReadersOut) {
        EXPECT_FALSE(dialog.IsListRead()) << what;
        EXPECT_EQ(dialog.ListNote(), CTrashBoxDlg::kWaitNote) << what;
        EXPECT_EQ(dialog.List()->rowCount(), 0) << what;
        EXPECT_FALSE(restore->isEnabled()) << what;
        if (!c.freedWithinPatience) {
            // Held through several tries, the window painting meanwhile.
            QElapsedTimer held;
            held.start();
            WaitUntil([&] { return held.elapsed() > 4 * kRetryIntervalMsec; });
            EXPECT_FALSE(dialog.IsListRead()) << what;
        }
    }
    other.Free();
    EXPECT_TRUE(WaitUntil([&] { return dialog.IsListRead(); })) << what;
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_EQ(dialog.List()->rowCount(), 2) << what;
    EXPECT_TRUE(dialog.ListNote().isEmpty()) << what;
    EXPECT_TRUE(restore->isEnabled()) << what;
}

INSTANTIATE_TEST_SUITE_P(EachLock, CTrashBoxDlgOpenUnderLockWindowTest, ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
