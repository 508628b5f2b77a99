#include "app/choosers/CMyFolderTreeCtrl.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "platform/ControlIds.h"
#include "tests/support/FolderTreeDatabase.h"
#include "tests/support/HeldDatabaseWrite.h"
#include "tools/PatientWriteRunner.h"

#include <QTest>

namespace {

// Deleting a folder in the set chooser while another program holds the database: the
// deletion waits on a connection of its own while the window goes on painting, behind a
// note; a lock freed within the patience lets it be done once, a lock held past it is told
// and deletes nothing, the tree and the learner's choice kept.
class CSelectSectionDlgWriteUnderLockWindowTest : public FolderTreeDatabase,
                                                  public ::testing::WithParamInterface<HeldDatabaseWrite>
{
protected:
    static constexpr int kShortPatienceMsec = 1500;

    void SetUp() override
    {
        FolderTreeDatabase::SetUp();
        AddSampleTree();
        dialog = std::make_unique<CSelectSectionDlg>(handle);
        dialog->SetNotePath(dir.filePath(QStringLiteral("___note.html")));
        dialog->SetRule(CSelectSectionDlg::kSetsAndFolders);
        dialog->SetElement(QString(), 2);
        dialog->show();
    }

    CMyFolderTreeCtrl *Tree() const { return ControlIds::FindAs<CMyFolderTreeCtrl>(dialog.get(), CSelectSectionDlg::kTreeId); }
    int Elements() { return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info"); }

    std::unique_ptr<CSelectSectionDlg> dialog;
};

TEST_P(CSelectSectionDlgWriteUnderLockWindowTest, WaitsOffTheWindowAndIsDoneOnceOrToldInUse)
{
    const HeldDatabaseWrite c = GetParam();
    const std::string what = c.What();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_EQ(Tree()->GetSelectedData(), 2);
    ASSERT_EQ(Elements(), 7);
    if (!c.freedWithinPatience)
        dialog->SetPatience(kShortPatienceMsec);

    OtherProgram other(dir.filePath(QStringLiteral("tree.zeldb7")), c);
    // Taken while the learner reads the question.
    MessageBoxAnswerer answerer(
        [&] { other.Take(QStringLiteral("UPDATE element_info SET name=name WHERE eid=1")); });
    EventLoopStall meter;
    meter.Start();
    dialog->DeleteSelected();
    const qint64 longest = meter.Stop();
    RecordProperty(what, int(longest));

    EXPECT_LT(longest, sqliteplus::Connection::kBusyTimeoutMsec / 4) << what;
    EXPECT_TRUE(other.NoteShown()) << what;
    if (c.freedWithinPatience) {
        EXPECT_TRUE(answerer.told.isEmpty()) << what << " " << answerer.told.join('|').toStdString();
        EXPECT_EQ(Elements(), 2) << what;
        EXPECT_EQ(Tree()->FindItemByData(5, Tree()->topLevelItem(0)), nullptr) << what;
    } else {
        EXPECT_EQ(answerer.told,
                  QStringList{CSelectSectionDlg::kDeleteFailedMessage + QStringLiteral("\n\n") + PatientWriteRunner::InUseText()})
            << what;
        other.Free();
        EXPECT_EQ(Elements(), 7) << what;
        EXPECT_NE(Tree()->FindItemByData(5, Tree()->topLevelItem(0)), nullptr) << what;
        EXPECT_EQ(Tree()->GetSelectedData(), 2) << what << ": the learner's choice stays, to be tried again";
    }
}

INSTANTIATE_TEST_SUITE_P(EachLock, CSelectSectionDlgWriteUnderLockWindowTest,
                         ::testing::ValuesIn(HeldDatabaseWrite::Cases()));

} // namespace
