#include "db/zdb3/UserProperty.h"
#include "tests/support/ExportDatabase.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tests/support/QuestionToolsWindowSupport.h"
#include "tools/CDeleteSmartlearningQuestionDlg.h"
#include "tools/PatientWriteRunner.h"

#include <QListWidget>

namespace {

// Taking questions off the smart-learning list while another program holds the database:
// the deletion waits on a connection of its own while the window goes on painting, behind a
// note; a lock freed within the patience lets it be done once and closes the window, a lock
// held past it is told and changes nothing, the window staying with the learner's choice.
class CDeleteSmartlearningQuestionDlgWriteUnderLockWindowTest : public ::testing::TestWithParam<HeldDatabaseWrite>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;
    static constexpr int kListSid = 31;

    void SetUp() override
    {
        ASSERT_TRUE(db.IsReady());
        ASSERT_EQ(modelrows::AddSet(db.handle, kListSid, QStringLiteral("1"), zdb3::kRootFolderId,
                                    zdb3::kProgramSectionType),
                  kListSid);
        zdb3::UserProperty profile(1);
        profile.sl_folder = 0;
        profile.sl_section = kListSid;
        profile.mid = 0;
        ASSERT_TRUE(profile.Save(db.handle));
        ASSERT_TRUE(modelrows::AddToSet(db.handle, kListSid, 1000000));
    }

    QString Rows()
    {
        QString rows;
        EXPECT_TRUE(GetSqlString(db.handle, rows,
                                 u"SELECT (SELECT count(*) FROM section WHERE sid=%d) || '/' || "
                                 u"(SELECT count(*) FROM section_trash WHERE sid=%d)",
                                 kListSid, kListSid));
        return rows;
    }

    ExportDatabase db;
};

TEST_P(CDeleteSmartlearningQuestionDlgWriteUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrToldInUse)
{
    const HeldDatabaseWrite c = GetParam();
    const std::string what = c.What();
    ASSERT_EQ(Rows(), QStringLiteral("1/0"));
    CDeleteSmartlearningQuestionDlg dialog(db.handle, kListSid);
    if (!c.freedWithinPatience)
        dialog.SetWritePatience(kShortPatienceMsec);

    OtherProgram other(db.dir.filePath(QStringLiteral("export.zeldb7")), c);
    // Taken while the learner reads the question.
    MessageBoxAnswerer answerer([&] { other.Take(QStringLiteral("UPDATE question SET answer=answer WHERE qid=1000001")); });
    qint64 longest = -1;
    bool keptOpenWithTheChoice = false;
    OnNextModal<CDeleteSmartlearningQuestionDlg>([&](CDeleteSmartlearningQuestionDlg *shown) {
        EventLoopStall meter;
        meter.Start();
        shown->OnRun();
        longest = meter.Stop();
        keptOpenWithTheChoice = shown->isVisible() && shown->List()->currentRow() == 0;
        if (shown->isVisible())
            shown->reject();
    });
    const int result = dialog.exec();
    RecordProperty(what, int(longest));

    EXPECT_GE(longest, 0) << what;
    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(other.NoteShown()) << what;
    if (c.freedWithinPatience) {
        EXPECT_TRUE(answerer.told.isEmpty()) << what << " " << answerer.told.join('|').toStdString();
        EXPECT_EQ(Rows(), QStringLiteral("0/1")) << what;
        EXPECT_EQ(result, QDialog::Accepted) << what;
    } else {
        EXPECT_EQ(answerer.told, QStringList{QStringLiteral("スマート学習リストから削除できませんでした\n\n")
                                             + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Rows(), QStringLiteral("1/0")) << what;
        EXPECT_TRUE(keptOpenWithTheChoice) << what << ": the window stays with the learner's choice, to be tried again";
    }
}

INSTANTIATE_TEST_SUITE_P(EachLock, CDeleteSmartlearningQuestionDlgWriteUnderLockWindowTest,
                         ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
